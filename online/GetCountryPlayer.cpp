#include "online/GetCountryPlayer.h"

#include <array>
#include <utility>

namespace online {
namespace {
// Sent to the leaderboard service as they are; several are not the country of the language.
constexpr std::array<std::pair<std::string_view, std::string_view>, 44> COUTRY_CODES = {{
    {"Afrikaans", "ZA"}, {"Arabic", "SA"}, {"Basque", "US"}, {"Belarusian", "BY"}, {"Bulgarian", "BJ"},
    {"Catalan", "ES"}, {"Chinese", "CN"}, {"Czech", "HK"}, {"Danish", "DK"}, {"Dutch", "BE"}, {"English", "US"},
    {"Estonian", "EE"}, {"Faroese", "FU"}, {"Finnish", "FI"}, {"French", "FR"}, {"German", "DE"}, {"Greek", "JR"},
    {"Hebrew", "IL"}, {"Hungarian", "HU"}, {"Icelandic", "IS"}, {"Indonesian", "ID"}, {"Italian", "IT"},
    {"Japanese", "JP"}, {"Korean", "KR"}, {"Latvian", "LV"}, {"Lithuanian", "LT"}, {"Norwegian", "NO"},
    {"Polish", "PL"}, {"Portuguese", "PT"}, {"Romanian", "RO"}, {"Russian", "RU"}, {"Serbo-Croatian", "SP"},
    {"Slovak", "SK"}, {"Slovenian", "SI"}, {"Spanish", "ES"}, {"Swedish", "SE"}, {"Thai", "TH"}, {"Turkish", "TR"},
    {"Ukrainian", "UA"}, {"Vietnamese", "VN"}, {"Chinese (simplified)", "CN"}, {"Chinese (traditional)", "CN"},
    {"Unknown", "Null"}, {"", "Null"},
}};
}  // namespace

std::string GetCountryPlayer::ToCountryCode(std::string_view language) {
  for (const auto& [name, code] : COUTRY_CODES) {
    if (name == language) return std::string(code);
  }
  return "Null";
}
}  // namespace online
