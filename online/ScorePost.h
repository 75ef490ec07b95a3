#pragma once
// The upload of the player's record to the leaderboard service: the best score and the online
// results counted since the last upload. One upload is in flight at a time, whichever page starts
// it. The counters sent are remembered with the upload and taken off the record's counters only
// when the service answers "Done", so results counted while the upload was under way are kept for
// the next one, and a failed upload keeps them all. An upload whose page went away before the reply
// is settled by whoever asks next.

#include "platform/net/FormEncoding.h"

#include <memory>

namespace platform::net {
class HttpClient;
class HttpRequest;
}  // namespace platform::net

namespace online {
struct ScoreCounters {
  int win = 0, lose = 0, fail = 0;
};

class ScorePost {
 public:
  using Counters = ScoreCounters;

  // The nine fields from the game's record, in the order the service reads them; `sent` gets the
  // counters they carry.
  static platform::net::FormFields BuildForm(Counters& sent);
  // Takes the sent counters off the record once stored (never below 0); nothing otherwise.
  static void Settle(const Counters& sent, bool stored);
  static bool IsStored(const platform::net::HttpRequest& request);  // the body "Done" without a transport error

  // Starts an upload to Modules::linkPost; nullptr while another one is in flight.
  static std::shared_ptr<platform::net::HttpRequest> Start(platform::net::HttpClient& http);
  // Settles a finished upload (once); true when the service stored it.
  static bool Collect(const platform::net::HttpRequest& request);
  static bool InFlight();  // an upload is under way (a finished one is settled first)

 private:
  static inline std::shared_ptr<platform::net::HttpRequest> pending;  // the upload in flight
  static inline Counters pendingSent;                             // what it carries
};
}  // namespace online
