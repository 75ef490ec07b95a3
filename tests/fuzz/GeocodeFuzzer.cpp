// The country lookup's reading of a geocoder's reply on any bytes: it never crashes, and what it
// would store is nothing or two upper-case letters.
#include "online/GetCountryPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const std::string code = online::GetCountryPlayer::CountryFromGeocode(reply);
  if (!code.empty() && !online::GetCountryPlayer::IsCountryCode(code)) {
    std::fprintf(stderr, "the reply would store \"%s\", which is not a country code\n", code.c_str());
    std::abort();
  }
  return 0;
}
