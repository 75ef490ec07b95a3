// The friends' scores: the player's own score on the network, the better one posted, the friends'
// board built from the answer (with the friends' pictures), and the rivals of friends mode.

#include "online/FacebookController.h"

#include "core/Modules.h"
#include "online/LoadListEnemy.h"
#include "online/ScoreList.h"
#include "platform/base/Log.h"
#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpRequest.h"
#include "platform/render/Texture2D.h"
#include "platform/social/SocialNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace online {
namespace {
using platform::social::GraphResult;

platform::social::SocialNetwork& Network() { return core::Modules::SocialNetworkInUse(); }

// Template rows may lack a label: a missing row, child or text component is skipped, so a board
// can leave out a column.
void SetChildText(platform::engine::Object* row, const char* child, const std::string& value) {
  platform::engine::Object* o = row ? row->FindChild(child) : nullptr;
  if (auto* text = o ? o->GetComponent<platform::ui::Text>() : nullptr) text->SetText(value);
}

std::string JsonText(const platform::data::Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// A score as the network writes it: a whole number, or its decimal digits.
std::optional<std::int64_t> ReadScore(const platform::data::Json& value) {
  // Text goes through the same parser as the score lists. A number must convert to a whole 64-bit
  // value and not be negative; otherwise there is no score, and DeserializeScores drops the entry.
  if (value.is_string()) return ScoreList::ParseScore(value.get<std::string>());
  const auto score = platform::data::CheckedToInt<std::int64_t>(value);
  if (!score || *score < 0) return std::nullopt;
  return score;
}

}  // namespace

// One bad entry does not spoil the rest: it is skipped and reading goes on. A malformed answer
// gives an empty list, which callers cannot tell from an answer without scores.
std::vector<FacebookController::ScoreEntry> FacebookController::DeserializeScores(const std::string& response) {
  std::vector<ScoreEntry> entries;
  const auto json = platform::data::ParseJson(response);
  if (!json || !json->is_object()) return entries;
  const auto data = json->find("data");
  if (data == json->end() || !data->is_array()) return entries;
  for (const platform::data::Json& item : *data) {
    if (!item.is_object()) continue;
    const auto user = item.find("user");
    const auto score = item.find("score");
    if (user == item.end() || !user->is_object() || score == item.end()) continue;
    ScoreEntry entry;
    entry.id = JsonText(*user, "id");
    entry.name = JsonText(*user, "name");
    const auto value = ReadScore(*score);
    // The name may be empty, but the id is needed to recognise the player and to build the picture
    // address.
    if (entry.id.empty() || !value) continue;
    entry.score = *value;
    entries.push_back(std::move(entry));
  }
  // Ranked best first, whatever order the answer came in; equal scores keep it.
  std::stable_sort(entries.begin(), entries.end(), [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
  return entries;
}

std::string FacebookController::GetPictureURL(const std::string& facebookID, std::optional<int> width, std::optional<int> height,
                                              const std::string& type) {
  // For id "42" with both sides 128 this gives "/42/picture?g&width=128&height=128". The bare "g"
  // comes first so that each later value can start with "&".
  std::string url = "/" + facebookID + "/picture?g";
  if (width) url += "&width=" + std::to_string(*width);
  if (height) url += "&height=" + std::to_string(*height);
  if (!type.empty()) url += "&type=" + type;
  return url;
}

std::string FacebookController::PictureAddress(const std::string& id) const {
  const std::string graph = Network().GraphAddress();
  // "Null" is the marker for no picture; BuildBoard compares against this exact text before
  // queueing a load.
  if (graph.empty() || id.empty()) return "Null";
  // The id is joined directly to the graph address, so the leading slash is cut off.
  return graph + GetPictureURL(id, 128, 128).substr(1);
}

void FacebookController::ResetState() {
  // The old sequence is stopped first; otherwise it could wake, see the flags cleared below and go
  // on beside the new one. `getEnemy` is not reset, which lets CallRivalRequest set it before the
  // request starts.
  if (friendsRoutine) StopRoutine(friendsRoutine);
  friendsRoutine = 0;
  isPostDone = isGetDone = requestFailed = false;
  checkScore = postNewScore = true;
  oldScore = 0;
  if (panelGetInfo) GetObject().GetEngine().Destroy(panelGetInfo);
  panelGetInfo = nullptr;
  scoresList.clear();
  avatarQueue.clear();
}

void FacebookController::RequestFriendScores() {
  ResetState();
  friendsRoutine = StartRoutine(FriendScores());
}

void FacebookController::CallRivalRequest() {
  getEnemy = true;
  RequestFriendScores();
}

platform::engine::Routine FacebookController::FriendScores() {
  while (!IsLoggedIn()) co_await platform::engine::WaitSeconds{retryTime};
  // Starts a chain of answers: own score read, OnGetScore, PostScore(false), OnPostScore. The wait
  // below ends when the last of these sets isPostDone, or when a failure along the way sets
  // requestFailed.
  PostScore(true);
  while (!isPostDone && !requestFailed) co_await platform::engine::WaitSeconds{retryTime};
  // The routine is about to end, so its id is forgotten and ResetState will not try to stop it. By
  // now PostScore(false) has cleared checkScore, so this GetScores asks for the friends.
  friendsRoutine = 0;
  if (!requestFailed) GetScores();
}

void FacebookController::PostScore(bool check) {
  checkScore = check;
  if (check) {
    GetScores();
    return;
  }
  // Rounds and limits the score before the cast, since a value beyond int could not be converted:
  // 1234.6 becomes 1235, and anything above 2147483647 becomes that number. A negative score is
  // posted as 0.
  const double best = std::min<double>(std::nearbyint(core::Modules::totalScore), std::numeric_limits<int>::max());
  // When the network's score is at least as good, it is posted back unchanged, so the sequence
  // still gets the answer it waits for.
  const int score = postNewScore ? static_cast<int>(std::max(0.0, best)) : oldScore;
  platform::social::GraphForm form;
  form.fields = {{"score", std::to_string(score)}};
  Network().GraphRequest("/me/scores", platform::social::HttpMethod::Post, form, Guarded(&FacebookController::OnPostScore));
}

void FacebookController::OnPostScore(const GraphResult& result) {
  platform::base::LogF(platform::base::LogLevel::Info, "Post score %s", result.error.empty() ? result.rawResult.c_str() : result.error.c_str());
  if (!result.error.empty()) {
    requestFailed = true;
    return;
  }
  isPostDone = true;
}

void FacebookController::GetScores() {
  // The own score is asked for by user id; the friends' list comes from the app's scores.
  const std::string path = checkScore ? "/" + Network().UserId() + "/scores" : "/app/scores?fields=score,user.limit(30)";
  Network().GraphRequest(path, platform::social::HttpMethod::Get, {}, Guarded(&FacebookController::OnGetScore));
}

void FacebookController::OnGetScore(const GraphResult& result) {
  if (!result.error.empty()) {
    requestFailed = true;  // nothing changes; the results page stops waiting for this board
    return;
  }
  // Only the friends' answer may fill the rivals, not the own-score answer that passes through
  // here first.
  const bool collecting = getEnemy && core::Modules::countryEnemy == 0 && !checkScore;
  scoresList = DeserializeScores(result.rawResult);
  // The own-score answer builds a board as well; the friends' answer then replaces it, and only
  // that one sets isGetDone.
  BuildBoard(scoresList);
  if (collecting) FillRivals(scoresList);
  if (!checkScore) {
    isGetDone = true;
    // Used up by this answer: a later plain request leaves the rival lists alone until
    // CallRivalRequest sets it again.
    getEnemy = false;
    return;
  }
  const std::string me = Network().UserId();
  for (const ScoreEntry& entry : scoresList) {
    // A single entry is taken as the player's own even if its id differs. Scores are 64-bit here
    // and limited to int: 3000000000 becomes 2147483647. With no entry, oldScore keeps its value.
    if (entry.id == me || scoresList.size() == 1) oldScore = static_cast<int>(std::min<std::int64_t>(entry.score, std::numeric_limits<int>::max()));
  }
  // Only a strictly better score counts as new: 500 on the network against a best of 800 posts
  // 800, while 800 against 800 posts the old one back.
  postNewScore = static_cast<double>(oldScore) < static_cast<double>(core::Modules::totalScore);
  PostScore(false);
}

// The rivals are the friends at or above the best score, best first, so the nearest is last, as
// the country list gives them; the player's own entry is never a rival.
void FacebookController::FillRivals(const std::vector<ScoreEntry>& entries) const {
  const std::string me = Network().UserId();
  // Relies on the order DeserializeScores gave, best first. The player's own line is passed along
  // and marked, not left out here.
  std::vector<ScoreList::Line> lines;
  for (const ScoreEntry& entry : entries) {
    ScoreList::Line line;
    line.index = static_cast<int>(lines.size());
    line.name = entry.name;
    line.avatar = PictureAddress(entry.id);
    line.score = entry.score;
    line.scoreText = std::to_string(entry.score);
    // Either id marks the player: the one the network reports now or the one stored at login.
    line.own = entry.id == me || entry.id == core::Modules::fbID;
    lines.push_back(std::move(line));
  }
  LoadListEnemy::Rivals rivals = LoadListEnemy::SelectRivals(lines, core::Modules::totalScore);
  // Names, avatars and scores come from one selection and are replaced together, so the same
  // position in each list means the same friend.
  core::Modules::fbNameEnemy = std::move(rivals.names);
  core::Modules::fbAvatarEnemy = std::move(rivals.avatars);
  core::Modules::fbHighScore = std::move(rivals.scores);
}

void FacebookController::BuildBoard(const std::vector<ScoreEntry>& entries) {
  platform::engine::Engine& e = GetObject().GetEngine();
  if (panelGetInfo) e.Destroy(panelGetInfo);
  panelGetInfo = panelListFriend ? e.Instantiate(*panelListFriend, panelListFriend->Parent()) : nullptr;
  // Pictures still queued belong to the board just destroyed, so they are dropped even when no new
  // board can be made.
  avatarQueue.clear();
  platform::engine::Object* content = panelGetInfo ? panelGetInfo->FindChild("Content") : nullptr;
  platform::engine::Object* item = content ? content->FindChild("Item") : nullptr;
  if (!item) return;
  // "Item" is both the template and the first row, so with no entries it has to be hidden.
  item->SetActive(!entries.empty());
  for (size_t i = 0; i < entries.size(); ++i) {
    // Rows after the first are copies of the first one, already filled in, so each label is
    // written again below. The first row is never tinted, so copies start in the plain colour and
    // only the second, fourth and so on get the line colour.
    platform::engine::Object* row = i == 0 ? item : e.Instantiate(*item, content);
    if (auto* image = row->GetComponent<platform::ui::Image>(); image && i % 2 == 1) image->SetColor(core::Modules::colorListLine);
    SetChildText(row, "Name", entries[i].name);
    SetChildText(row, "Score", std::to_string(entries[i].score));
    SetChildText(row, "Index", std::to_string(i + 1));
    const std::string address = PictureAddress(entries[i].id);
    // Ids are kept instead of pointers because the board and its rows may be destroyed while a
    // picture is loading.
    if (address != "Null") avatarQueue.push_back({panelGetInfo->InstanceId(), row->InstanceId(), address});
  }
  // A loader that is already running takes the new entries from the same queue, so a second one
  // would only break the one-at-a-time rule.
  if (!avatarQueue.empty() && !loadingAvatars) StartRoutine(LoadAvatars());
}

// One picture at a time, with the limits of every other player's picture; a row keeps the
// template's picture when its own cannot be had.
platform::engine::Routine FacebookController::LoadAvatars() {
  loadingAvatars = true;
  while (!avatarQueue.empty()) {
    const AvatarLoad load = avatarQueue.front();
    // The entry is copied and removed before the wait, because BuildBoard or ResetState may clear
    // the queue meanwhile.
    avatarQueue.pop_front();
    auto request = avatars.Start(load.address, Network().GraphAddress());
    if (!request) continue;
    while (!request->IsDone()) co_await platform::engine::WaitSeconds{0.1f};
    auto picture = avatars.Decode(*request);
    // The board may have been replaced during the wait; a picture for an older one is thrown away.
    if (!picture || !panelGetInfo || panelGetInfo->InstanceId() != load.board) continue;
    platform::engine::Object* row = GetObject().GetEngine().FindObjectById(load.row);
    platform::engine::Object* avatar = row ? row->FindChild("Avatar") : nullptr;
    if (auto* image = avatar ? avatar->GetComponent<platform::ui::Image>() : nullptr) {
      image->SetSprite(core::AvatarLoader::ShownSprite(std::move(picture)));
    }
  }
  // There is no wait between finding the queue empty and this line, so entries queued later see
  // the flag down and start a new loader.
  loadingAvatars = false;
}
}  // namespace online
