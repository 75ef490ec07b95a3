// The language the game starts in, through the real executable: the device's own language on the
// first start that can match it, kept afterwards; English otherwise, with the automatic choice tried
// again at every start until the device speaks one of the eleven languages.

#include "Headless.h"
#include "core/GameIdentity.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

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

// A language code stored by an older or edited profile that names no language of the list.
TEST(LanguageChoiceTest, AStoredCodeOfNoLanguageGivesEnglish) {
  TempDir dir{"language"};
  const std::string profile = dir.File("profile");
  const std::string script = dir.Write("script.txt", "4 dump started\n4 quit\n");
  auto run = [&](const std::string& language) {
    return RunPlovantix({"--headless", "--profile", profile, "--device-language", language, "--device-id", "7c1e0a9b44",
                         "--today", "2026-12-22", "--script", script},
                        dir);
  };
  ASSERT_EQ(run("Russian").exitCode, 0);  // the automatic choice is made: later starts read the stored code
  {
    auto store = platform::store::SettingsStore::Open(profile, core::GameIdentity::kStoreApplicationId);
    ASSERT_NE(store, nullptr);
    platform::store::SettingsStore::SetCurrent(store.get());
    ASSERT_TRUE(core::SaveLoadData::LoadSettings(PLOVANTIX_TEST_CONTENT, nullptr));
    core::SaveLoadData::khoaBiMat = std::string("7c1e0a9b44").substr(0, 5);  // the device's own key, as the game uses
    core::SaveLoadData::SaveData("SaveSetLanguage", "XX", true);
    platform::store::SettingsStore::SetCurrent(nullptr);
    ASSERT_TRUE(store->Flush());
  }
  const auto r = run("Russian");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ((*r.Dump("started"))["store"]["SaveSetLanguage"], "XX");
  EXPECT_EQ((*r.Dump("started"))["Modules"]["indexLanguage"], 0);
}

// Adopting the device's language at a later start stores every setting: the ones the player chose
// before are what it stores, not the defaults.
TEST(LanguageChoiceTest, SettingsChosenBeforeTheDeviceLanguageIsAdoptedAreKept) {
  TempDir dir{"language"};
  const std::string profile = dir.File("profile");
  auto run = [&](const std::string& language, const std::string& script) {
    return RunPlovantix({"--headless", "--profile", profile, "--device-language", language, "--device-id", "7c1e0a9b44",
                         "--today", "2026-12-22", "--script", dir.Write("s.txt", script)},
                        dir);
  };
  ASSERT_EQ(run("Italian", "4 call MessageSetting.ButtonVolumeBGClick\n4 call MessageSetting.ButtonAllowLocation\n"
                           "4.5 quit\n").exitCode, 0);
  const auto r = run("French", "4 dump started\n4 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto& d = *r.Dump("started");
  EXPECT_EQ(d["Modules"]["indexLanguage"], 2);
  EXPECT_EQ(d["store"]["SaveSetLanguage"], "FR");
  EXPECT_EQ(d["Modules"]["volumeBackground"], 0);
  EXPECT_EQ(d["store"]["SaveSetVolumeBG"], "0");
  EXPECT_EQ(d["Modules"]["allowLocation"], 1);
  EXPECT_EQ(d["store"]["AllowLocation"], "1");
}

TEST(LanguageChoiceTest, ChoosingALanguageInTheDialogStoresItAndTheMainPageSwitches) {
  TempDir dir{"language"};
  const auto r = RunPlovantix({"--headless", "--profile", dir.File("profile"), "--device-language", "English", "--device-id",
                               "7c1e0a9b44", "--today", "2026-12-22", "--script",
                               dir.Write("s.txt", "4 call MessageListLanguage.ChangeLanguage 7\n4.1 dump chosen\n4.1 quit\n")},
                              dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int invite = 0;
  ASSERT_TRUE(meta::AllLanguages::Load(PLOVANTIX_TEST_CONTENT, invite, nullptr));
  const auto& d = *r.Dump("chosen");
  EXPECT_EQ(d["Modules"]["indexLanguage"], 7);
  EXPECT_EQ(d["store"]["SaveSetLanguage"], "JP");
  EXPECT_EQ(d["page"]["textTapToPlay"], meta::AllLanguages::Pick(meta::AllLanguages::menuTapToPlay, 7)) << "the main page switches at once";
}

}  // namespace
}  // namespace app::test
