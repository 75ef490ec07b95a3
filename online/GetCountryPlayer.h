#pragma once
// Finds the player's country as a two-letter code once per start of the game: first a guess from the
// device language, kept only while nothing better is known, then, when the user allows location
// access, the country of the device's position from a reverse-geocoding service that answers in XML.
// The code is kept under "CodeCountry" (scrambled) for the leaderboard requests.
//
// Decisions: the geocoder's reply is capped (`kMaxGeocodeReply`; a larger one fails without being
// held whole) and waited for at most `maxTimeGeocode` seconds; the candidate short name is taken
// afresh in each address component, so a country component without a short name stores nothing
// rather than a neighbouring component's name; only two upper-case letters are ever stored from the
// geocoder. No geocoder address ("" in `linkGeocoder`) skips the location path after the guess.
// Location access is asked again whenever the player changes it: allowed later in the same start,
// the location path runs then (still at most once per start); forbidden while the location service
// starts, nothing is sent.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace online {
class GetCountryPlayer : public platform::engine::Behaviour<GetCountryPlayer> {
 public:
  static constexpr const char* kClassName = "GetCountryPlayer";
  static constexpr std::size_t kMaxGeocodeReply = 256u << 10;  // a geocoding reply is a few kB

  static void Register(platform::engine::ClassBuilder<GetCountryPlayer>& b);
  void Awake() override;
  void Start() override;
  void Update() override;  // moves the geocoding request along
  void OnDestroy() override;

  // The code of a device language name ("English" -> "US", "Czech" -> "HK"); "Null" for one not in the table.
  static std::string ToCountryCode(std::string_view language);
  // The short name of the country component of the reply's first result; "" when the first status is
  // not "OK", the XML is malformed, there is no country component, it has no short name, or that name
  // is not two upper-case letters.
  static std::string CountryFromGeocode(std::string_view reply);
  // `base` + "/maps/api/geocode/xml?latlng=LAT,LON&sensor=true" (+ "&key=" when a key is set).
  static std::string GeocodeUrl(std::string_view base, float latitude, float longitude, std::string_view key);
  static bool IsCountryCode(std::string_view code);  // exactly two letters A-Z

  static inline std::string nameVarCodeCountry = "CodeCountry";  // the store key
  static inline std::string linkGeocoder;   // the geocoder's base address ("" = none); a setting
  static inline std::string keyGeocoder;    // its access key, when it needs one ("" = none); a setting
  static inline bool checkedThisStart = false;  // the steps ran already in this process

  int maxWaitLocation = 20;      // 1 s waits for the location service to leave "initializing"
  float maxTimeGeocode = 20.0f;  // seconds the geocoder's reply is waited for
  std::string statusCheck = "waiting";  // how far the steps came (dumps)

 private:
  platform::engine::Routine FindCountry();

  platform::net::HttpClient http;  // the geocoding request, with its own cap and time limit
};
}  // namespace online
