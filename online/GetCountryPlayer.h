#pragma once
// Finds the player's country as a two-letter code: first a guess from the device language, then,
// when the user allows location access, the country of the device's position from a reverse-geocoding
// service. The code is kept under "CodeCountry".

#include "platform/engine/Behaviour.h"

#include <string>
#include <string_view>

namespace online {
class GetCountryPlayer : public platform::engine::Behaviour<GetCountryPlayer> {
 public:
  static constexpr const char* kClassName = "GetCountryPlayer";

  // The code of a device language name ("English" -> "US", "Czech" -> "HK"); "Null" for one not in the table.
  static std::string ToCountryCode(std::string_view language);

  static inline std::string nameVarCodeCountry = "CodeCountry";  // the store key
};
}  // namespace online
