/*
 * Turns a POSIX locale string into an English language name. SystemLanguageFromEnvironment picks
 * the variable and hands its value to LanguageFromLocale, which cuts off the language code,
 * lowercases it and looks it up in the table. Chinese leaves that path early, because its name
 * also depends on what follows the code. Nothing is cached, so each call reads the variables
 * again.
 */
#include "platform/device/SystemLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace platform::device {
namespace {
struct Language {
  std::string_view code;  // ISO 639-1 (and a few older codes)
  std::string_view name;  // as the country table names it
};

// Matched exactly against a lowercased code, so new codes must be written in lowercase, and the
// array size has to grow with them.
constexpr std::array<Language, 47> kLanguages = {{
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},    {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"cs", "Czech"},     {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},  {"fo", "Faroese"},
    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},    {"el", "Greek"},
    {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"}, {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},
    {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"no", "Norwegian"},
    {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"pl", "Polish"},    {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "Serbo-Croatian"}, {"sr", "Serbo-Croatian"},
    {"hr", "Serbo-Croatian"}, {"bs", "Serbo-Croatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},      {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, which a plain char above 127 may be,
  // hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// language[_territory][.codeset][@modifier], also with "-" between language and territory (or script).
std::string ChineseVariant(std::string_view rest) {
  const std::string lower = Lower(rest);
  // The script tag is tried before the region, so zh_Hans_HK is simplified although HK alone means
  // traditional.
  if (lower.find("hant") != std::string::npos) return "Chinese (traditional)";
  if (lower.find("hans") != std::string::npos) return "Chinese (simplified)";
  // Drops codeset and modifier so that their letters cannot pass for a region: "_tw.big5" becomes
  // "_tw".
  const std::string region = lower.substr(0, lower.find_first_of(".@"));
  for (std::string_view traditional : {"tw", "hk", "mo"}) {
    if (region.find(traditional) != std::string::npos) return "Chinese (traditional)";
  }
  for (std::string_view simplified : {"cn", "sg"}) {
    if (region.find(simplified) != std::string::npos) return "Chinese (simplified)";
  }
  return "Chinese";
}
}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
  const std::size_t end = locale.find_first_of("_-.@");
  const std::string code = Lower(locale.substr(0, end));
  if (code.empty() || code == "c" || code == "posix") return "English";
  // The separator stays in the rest: zh_TW.UTF-8 passes on "_TW.UTF-8", and a bare zh passes an
  // empty string.
  if (code == "zh") return ChineseVariant(end == std::string_view::npos ? "" : locale.substr(end));
  for (const Language& language : kLanguages) {
    if (language.code == code) return std::string(language.name);
  }
  return "Unknown";
}

std::string SystemLanguageFromEnvironment(const std::function<const char*(const char*)>& getVariable) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getVariable ? getVariable(name) : std::getenv(name);
    // A variable set to an empty string counts as unset, and the next one is tried.
    if (value && *value) return LanguageFromLocale(value);
  }
  return LanguageFromLocale("");
}

}  // namespace platform::device
