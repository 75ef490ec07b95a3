#pragma once
// The system language as the game names languages ("English", "Russian", "Chinese (simplified)", ...,
// "Unknown"), read from the POSIX locale variables.
//
// Decisions: the C and POSIX locales (and no locale at all) count as "English", since that is the
// language their messages are in; Chinese is told apart by region (CN and SG simplified, TW, HK and MO
// traditional) or by a Hans / Hant script tag, and plain "zh" is "Chinese"; Norwegian covers no, nb
// and nn, Serbo-Croatian covers sh, sr, hr and bs; old codes iw (Hebrew) and in (Indonesian) are known;
// any other language is "Unknown". GNU's LANGUAGE list is not read.

#include <functional>
#include <string>
#include <string_view>

namespace platform::device {

// "ru_RU.UTF-8" -> "Russian", "zh_TW" -> "Chinese (traditional)", "C" -> "English", "xx_YY" -> "Unknown".
std::string LanguageFromLocale(std::string_view locale);

// The first non-empty of LC_ALL, LC_MESSAGES and LANG (POSIX precedence), through `getVariable`
// (the process environment when not given), mapped with LanguageFromLocale.
std::string SystemLanguageFromEnvironment(const std::function<const char*(const char*)>& getVariable = {});

}  // namespace platform::device
