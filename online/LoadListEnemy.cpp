#include "online/LoadListEnemy.h"

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "online/GetCountryPlayer.h"
#include "online/ScorePost.h"
#include "platform/net/HttpRequest.h"

void LoadListEnemy::Register(engine::ClassBuilder<LoadListEnemy>& b) {
  b.Method("CallStart", &LoadListEnemy::CallStart);
  b.Ref("fbController", &LoadListEnemy::fbController);
  b.Field("statusPost", &LoadListEnemy::statusPost);
}

LoadListEnemy::LoadListEnemy(const LoadListEnemy& other)
    : engine::Behaviour<LoadListEnemy>(other), fbController(other.fbController) {}

void LoadListEnemy::Update() { http.Poll(); }

void LoadListEnemy::CallStart() {
  StopAllRoutines();  // a list still on its way belonged to the previous game
  statusPost = false;
  Modules::fbAvatarEnemy.clear();
  Modules::fbNameEnemy.clear();
  Modules::fbHighScore.clear();
  if (Modules::countryEnemy == 1) {
    StartRoutine(LoadCountry());
  } else if (fbController) {
    fbController->SendMessage("CallRivalRequest", {}, false);  // the friends' scores, once a network exists
  }
}

LoadListEnemy::Rivals LoadListEnemy::SelectRivals(const std::vector<ScoreList::Line>& lines, float best) {
  Rivals rivals;
  for (const ScoreList::Line& line : lines) {
    if (line.own || static_cast<double>(line.score) < static_cast<double>(best)) continue;
    rivals.names.push_back(line.name);
    rivals.avatars.push_back(line.avatar.empty() ? "Null" : line.avatar);
    rivals.scores.push_back(static_cast<float>(line.score));
  }
  return rivals;
}

engine::Routine LoadListEnemy::LoadCountry() {
  co_await engine::WaitUntil{[] { return !ScorePost::InFlight(); }};  // one upload at a time
  const std::string id = Modules::DeviceIdentifier();
  if (id == "Null") {
    statusPost = true;  // nothing to upload from a device without an identifier
  } else if (auto upload = ScorePost::Start(http)) {
    co_await engine::WaitFor(upload);  // requests are never cut short: a slow reply is waited for
    statusPost = ScorePost::Collect(*upload);
  }
  if (!statusPost) co_return;  // the list is asked for only once the service holds the record
  std::string code = SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true);
  platform::FormFields form = {{"table", "usePlovantix"}, {"limit", "30"}, {"country", code.empty() ? "Null" : code}};
  if (id != "Null") form.push_back({"idUser", id});
  auto request = http.PostForm(Modules::linkGetCountry, form);
  co_await engine::WaitFor(request);
  const auto lines = request->HasError() ? std::nullopt : ScoreList::Parse(request->Text());
  if (!lines) co_return;
  Rivals rivals = SelectRivals(*lines, Modules::totalScore);
  Modules::fbNameEnemy = std::move(rivals.names);
  Modules::fbAvatarEnemy = std::move(rivals.avatars);
  Modules::fbHighScore = std::move(rivals.scores);
}
