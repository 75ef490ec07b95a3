#include "online/ScorePost.h"

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "online/GetCountryPlayer.h"
#include "platform/engine/Random.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <string>

platform::FormFields ScorePost::BuildForm(Counters& sent) {
  sent = {Modules::winNow, Modules::loseNow, Modules::failNow};
  std::string country = SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true);
  if (country.empty()) country = "Null";
  const std::string avatar = Modules::fbLinkAvatar.empty() ? "Null" : Modules::fbLinkAvatar;
  const double score = std::max(0.0, engine::RoundHalfEven(static_cast<double>(Modules::totalScore)));
  return {{"table", "usePlovantix"},
          {"idUser", Modules::DeviceIdentifier()},
          {"name", Modules::fbName},
          {"avatar", avatar},
          {"score", std::to_string(static_cast<long long>(score))},
          {"country", country},
          {"win", std::to_string(sent.win)},
          {"lose", std::to_string(sent.lose)},
          {"fail", std::to_string(sent.fail)}};
}

void ScorePost::Settle(const Counters& sent, bool stored) {
  if (!stored) return;
  Modules::winNow = std::max(0, Modules::winNow - sent.win);
  Modules::loseNow = std::max(0, Modules::loseNow - sent.lose);
  Modules::failNow = std::max(0, Modules::failNow - sent.fail);
}

bool ScorePost::IsStored(const platform::HttpRequest& request) {
  return request.IsDone() && !request.HasError() && request.Text() == "Done";
}

std::shared_ptr<platform::HttpRequest> ScorePost::Start(platform::HttpClient& http) {
  if (InFlight()) return nullptr;
  pending = http.PostForm(Modules::linkPost, BuildForm(pendingSent));
  return pending;
}

bool ScorePost::Collect(const platform::HttpRequest& request) {
  const bool stored = IsStored(request);
  if (pending.get() == &request && request.IsDone()) {
    Settle(pendingSent, stored);
    pending.reset();
  }
  return stored;
}

bool ScorePost::InFlight() {
  if (pending && pending->IsDone()) Collect(*pending);
  return pending != nullptr;
}
