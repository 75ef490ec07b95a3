/*
 * Posts the player's score with the result counters, and takes the counters off once the reply
 * confirms them. Start keeps the request together with the counts it carried; Collect, called
 * directly or through InFlight, hands those counts to Settle. The pending request is static and
 * shared by all callers, and releasing it is what limits the settling to one time.
 */
#include "online/ScorePost.h"

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "online/GetCountryPlayer.h"
#include "platform/engine/Random.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <string>

namespace online {
platform::net::FormFields ScorePost::BuildForm(Counters& sent) {
  sent = {core::Modules::winNow, core::Modules::loseNow, core::Modules::failNow};
  std::string country = core::SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true);
  if (country.empty()) country = "Null";
  const std::string avatar = core::Modules::fbLinkAvatar.empty() ? "Null" : core::Modules::fbLinkAvatar;
  // Negative totals go out as 0 and halves go to the even neighbour (2.5 to 2, 3.5 to 4).
  const double score = std::max(0.0, platform::engine::RoundHalfEven(static_cast<double>(core::Modules::totalScore)));
  return {{"table", "usePlovantix"},
          {"idUser", core::Modules::DeviceIdentifier()},
          {"name", core::Modules::fbName},
          {"avatar", avatar},
          {"score", std::to_string(static_cast<long long>(score))},
          {"country", country},
          {"win", std::to_string(sent.win)},
          {"lose", std::to_string(sent.lose)},
          {"fail", std::to_string(sent.fail)}};
}

void ScorePost::Settle(const Counters& sent, bool stored) {
  if (!stored) return;
  // Subtracts rather than zeroes: with 3 wins sent and a fourth counted before the reply, 1
  // remains.
  core::Modules::winNow = std::max(0, core::Modules::winNow - sent.win);
  core::Modules::loseNow = std::max(0, core::Modules::loseNow - sent.lose);
  core::Modules::failNow = std::max(0, core::Modules::failNow - sent.fail);
}

bool ScorePost::IsStored(const platform::net::HttpRequest& request) {
  return request.IsDone() && !request.HasError() && request.Text() == "Done";
}

std::shared_ptr<platform::net::HttpRequest> ScorePost::Start(platform::net::HttpClient& http) {
  // Must come before BuildForm, which overwrites the pendingSent that a finished upload still
  // needs for settling.
  if (InFlight()) return nullptr;
  pending = http.PostForm(core::Modules::linkPost, BuildForm(pendingSent));
  return pending;
}

bool ScorePost::Collect(const platform::net::HttpRequest& request) {
  // Worked out before pending is released, because request may be the object that pending owns.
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
}  // namespace online
