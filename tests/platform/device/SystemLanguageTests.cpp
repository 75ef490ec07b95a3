/*
 * Checks that a locale string becomes one of the game's language names, and which environment
 * variable supplies that string. The first test passes a table of locales straight to
 * LanguageFromLocale. The second gives SystemLanguageFromEnvironment a lookup callback backed by a
 * map, so its outcome does not depend on the machine it runs on.
 */
#include "platform/device/SystemLanguage.h"

#include <gtest/gtest.h>

#include <map>

namespace platform::device::test {
namespace {

TEST(SystemLanguage, LocaleNamesMapToTheGamesLanguageNames) {
  // Region or script changes the result for Chinese: zh_TW and zh-Hant-TW give traditional, zh_CN
  // and zh-Hans simplified, and a bare zh neither. C, POSIX and an empty locale count as English,
  // while a code with no known name, such as eo, gives Unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"ru_RU.UTF-8", "Russian"},
      {"en_US.UTF-8", "English"},
      {"en_GB", "English"},
      {"fr_FR@euro", "French"},
      {"de", "German"},
      {"cs_CZ.UTF-8", "Czech"},
      {"vi_VN", "Vietnamese"},
      {"pt_BR.UTF-8", "Portuguese"},
      {"pt-BR", "Portuguese"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"nn_NO", "Norwegian"},
      {"sr_RS@latin", "Serbo-Croatian"},
      {"hr_HR", "Serbo-Croatian"},
      {"iw_IL", "Hebrew"},
      {"he_IL.UTF-8", "Hebrew"},
      {"zh_CN.UTF-8", "Chinese (simplified)"},
      {"zh_SG", "Chinese (simplified)"},
      {"zh_TW.UTF-8", "Chinese (traditional)"},
      {"zh_HK.Big5", "Chinese (traditional)"},
      {"zh-Hant-TW", "Chinese (traditional)"},
      {"zh-Hans", "Chinese (simplified)"},
      {"zh", "Chinese"},
      {"ZH_tw", "Chinese (traditional)"},
      {"C", "English"},
      {"C.UTF-8", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"xx_YY.UTF-8", "Unknown"},
      {"eo", "Unknown"},
      {"english", "Unknown"},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageFromLocale(locale), language) << locale;
}

TEST(SystemLanguage, FirstNonEmptyVariableWinsInPosixOrder) {
  struct Case {
    std::map<std::string, std::string> environment;
    const char* language;
  };
  const Case cases[] = {
      {{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, "Russian"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, "French"},
      {{{"LANG", "ja_JP.UTF-8"}}, "Japanese"},
      {{}, "English"},
  };
  for (const Case& c : cases) {
    // Mirrors getenv: an absent name yields null, a variable set to nothing yields an empty
    // string. Both must be passed over, so an empty LC_ALL lets LC_MESSAGES decide and gives
    // French.
    const auto lookup = [&](const char* name) -> const char* {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(SystemLanguageFromEnvironment(lookup), c.language);
  }
}

}  // namespace
}  // namespace platform::device::test
