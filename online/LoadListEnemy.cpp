/*
 * Builds the list of opponents to beat in a run and leaves it in three lists of Modules that
 * belong together by index. CallStart empties them, then either asks the social component or
 * starts LoadCountry, which waits its turn to upload the record, requests the country's scores and
 * filters them through SelectRivals. Update polls the HTTP client that carries both requests. In
 * country mode a failed upload, request or parse leaves the lists empty.
 */
#include "online/LoadListEnemy.h"

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "online/FacebookController.h"
#include "online/GetCountryPlayer.h"
#include "online/ScorePost.h"
#include "platform/net/HttpRequest.h"

namespace online {
void LoadListEnemy::Register(platform::engine::ClassBuilder<LoadListEnemy>& b) {
  b.Method("CallStart", &LoadListEnemy::CallStart);
  b.Ref("fbController", &LoadListEnemy::fbController);
  b.Field("statusPost", &LoadListEnemy::statusPost);
}

LoadListEnemy::LoadListEnemy(const LoadListEnemy& other)
    : platform::engine::Behaviour<LoadListEnemy>(other), fbController(other.fbController) {}

void LoadListEnemy::Update() { http.Poll(); }

void LoadListEnemy::CallStart() {
  StopAllRoutines();  // a list still on its way belonged to the previous game
  statusPost = false;
  core::Modules::fbAvatarEnemy.clear();
  core::Modules::fbNameEnemy.clear();
  core::Modules::fbHighScore.clear();
  if (core::Modules::countryEnemy == 1) {
    StartRoutine(LoadCountry());
  } else if (auto* social = fbController ? fbController->GetComponent<FacebookController>() : nullptr) {
    social->CallRivalRequest();
  }
}

LoadListEnemy::Rivals LoadListEnemy::SelectRivals(const std::vector<ScoreList::Line>& lines, float best) {
  Rivals rivals;
  for (const ScoreList::Line& line : lines) {
    // A score equal to the best stays in: with best 500, scores 700, 500 and 300 give 700 and 500.
    // Comparing as double avoids float rounding, which sets in for whole numbers above 16777216.
    if (line.own || static_cast<double>(line.score) < static_cast<double>(best)) continue;
    rivals.names.push_back(line.name);
    // The placeholder keeps the three lists the same length.
    rivals.avatars.push_back(line.avatar.empty() ? "Null" : line.avatar);
    rivals.scores.push_back(static_cast<float>(line.score));
  }
  return rivals;
}

platform::engine::Routine LoadListEnemy::LoadCountry() {
  co_await platform::engine::WaitUntil{[] { return !ScorePost::InFlight(); }};  // one upload at a time
  const std::string id = core::Modules::DeviceIdentifier();
  if (id == "Null") {
    statusPost = true;  // nothing to upload from a device without an identifier
  } else if (auto upload = ScorePost::Start(http)) {
    co_await platform::engine::WaitFor(upload);  // requests are never cut short: a slow reply is waited for
    statusPost = ScorePost::Collect(*upload);
  }
  if (!statusPost) co_return;  // the list is asked for only once the service holds the record
  // Read after the upload, so a country that GetCountryPlayer stored in the meantime is already
  // used.
  std::string code = core::SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true);
  platform::net::FormFields form = {{"table", "usePlovantix"}, {"limit", "30"}, {"country", code.empty() ? "Null" : code}};
  if (id != "Null") form.push_back({"idUser", id});
  auto request = http.PostForm(core::Modules::linkGetCountry, form);
  co_await platform::engine::WaitFor(request);
  const auto lines = request->HasError() ? std::nullopt : ScoreList::Parse(request->Text());
  if (!lines) co_return;
  // Modules is touched only after the whole reply is parsed, with no co_await between the three
  // moves, so names do not appear without their scores.
  Rivals rivals = SelectRivals(*lines, core::Modules::totalScore);
  core::Modules::fbNameEnemy = std::move(rivals.names);
  core::Modules::fbAvatarEnemy = std::move(rivals.avatars);
  core::Modules::fbHighScore = std::move(rivals.scores);
}
}  // namespace online
