// The language the game starts in, through the real executable: the device's own language on the
// first start that can match it, kept afterwards; English otherwise, with the automatic choice tried
// again at every start until the device speaks one of the eleven languages.

#include "Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using apptest::RunPlovantix;
using apptest::TempDir;

namespace {

struct Start {
  std::string deviceLanguage;
  int indexLanguage;        // the language the game shows
  std::string setLanguage;  // "SaveSetLanguage" afterwards ("" = not written)
  std::string checkLanguage;  // "SaveCheckLanguage" afterwards ("" = not written)
};

struct LanguageCase {
  const char* name;
  std::vector<Start> starts;  // one profile, started once per entry
};

class LanguageScenarioTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageScenarioTest, StartsInTheRightLanguage) {
  TempDir dir{"language"};
  const std::string profile = dir.File("profile");
  const std::string script = dir.Write("script.txt", "4 dump started\n4 quit\n");
  int n = 0;
  for (const Start& start : GetParam().starts) {
    SCOPED_TRACE("start " + std::to_string(++n) + " on a device in " + start.deviceLanguage);
    const auto r = RunPlovantix({"--headless", "--profile", profile, "--device-language", start.deviceLanguage,
                                 "--device-id", "7c1e0a9b44", "--today", "2026-12-22", "--script", script},
                                dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* dump = r.Dump("started");
    ASSERT_NE(dump, nullptr) << r.output;
    EXPECT_EQ((*dump)["Modules"]["indexLanguage"], start.indexLanguage);
    const auto& store = (*dump)["store"];
    EXPECT_EQ(store.value("SaveSetLanguage", std::string()), start.setLanguage);
    EXPECT_EQ(store.value("SaveCheckLanguage", std::string()), start.checkLanguage);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LanguageScenarioTest,
    ::testing::Values(
        LanguageCase{"RussianIsAdoptedAndKeptWhenTheDeviceChanges",
                     {{"Russian", 1, "RU", "0"}, {"German", 1, "RU", "0"}}},
        LanguageCase{"EnglishAndItalianFallBackToEnglishAndTheChoiceIsTriedAgain",
                     {{"English", 0, "", ""}, {"Italian", 0, "", ""}, {"Japanese", 7, "JP", "0"}}},
        LanguageCase{"SimplifiedChineseIsChinese", {{"Chinese (simplified)", 9, "CN", "0"}}},
        LanguageCase{"CatalanIsSpanish", {{"Catalan", 4, "ES", "0"}}},
        LanguageCase{"AnUnknownNameIsEnglish", {{"Klingon", 0, "", ""}}}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

}  // namespace
