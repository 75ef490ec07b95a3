// The settings dialog on a small scene: the slider's rounding and the swipe thresholds it sets, a
// drag stored only when its whole percentage changes, the level-of-effects cycle, each toggle stored
// as it changes (the location's also told to the device), and the labels in the language and font
// of the moment.

#include "core/GameIdentity.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "meta/MessageSetting.h"
#include "platform/device/FixedLocationService.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace meta::test {
using platform::engine::Object;

namespace {

// Runs the settings dialog on a scene built in code, with a settings store in a temporary folder
// and a device whose location service can be questioned. A test moves the slider or presses a
// button, then compares the places the choice must reach: the static setting in Modules, the
// stored text, the label, and the page, bend object or device that acts on it. Modules and the
// current store are shared by the whole process, so SetUp gives the settings known values and
// TearDown detaches the device and the store. Labels and the slider's listener must be wired
// before the dialog is first shown.
class LocatedDevice : public core::test::TestDevice {
 public:
  platform::device::LocationService& Location() override { return fixed; }
  // The coordinates play no part in the checks; the tests read only whether the service is enabled
  // by the user.
  platform::device::FixedLocationService fixed{21.0285, 105.8542};
};

class SettingDialogTest : public core::test::GameFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(AllLanguages::Load(PLOVANTIX_TEST_CONTENT, 300, &error)) << error;
    ASSERT_TRUE(core::SaveLoadData::LoadSettings(PLOVANTIX_TEST_CONTENT, &error)) << error;
    // The process id keeps test programs that run side by side out of each other's folder, and the
    // removal below clears what an earlier process with the same id may have left.
    dir = std::filesystem::temp_directory_path() / ("plovantix-setting-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    store = platform::store::SettingsStore::Open(dir.string(), core::GameIdentity::kStoreApplicationId);
    // The current store is a plain pointer to what the fixture owns, so it must be withdrawn
    // before the store is destroyed.
    platform::store::SettingsStore::SetCurrent(store.get());
    // These statics keep their values from test to test. The toggles tested below start at 1,
    // which is why a first press there must give 0.
    core::Modules::indexLanguage = 0;
    core::Modules::volumeBackground = core::Modules::volumeAction = 1;
    core::Modules::reducedEffect = core::Modules::skyEffect = 0;
    core::Modules::valueSensitivity = 50;
    core::Modules::countryEnemy = core::Modules::curvedWorld = core::Modules::allowLocation = 1;
    core::Modules::SetDevice(&device);

    Object* camera = e.CreateObject("Main Camera");
    page = camera->AddComponent<core::PageMainGame>();
    // The current and the original thresholds start equal, and X differs from Y so that a mix-up
    // of the two axes would show.
    page->minSwipeDistX = page->originSwipeDistX = 50;
    page->minSwipeDistY = page->originSwipeDistY = 40;
    bend = e.CreateObject("CurvedWorld");
    Object* box = e.CreateObject("Setting");
    dialog = box->AddComponent<MessageSetting>();
    dialog->pageMain = camera;
    dialog->curvedWorld = bend;
    // The list holds the addresses of the dialog's own pointers, so the loop fills each field with
    // a new label instead of changing a copy.
    for (platform::ui::Text** label :
         {&dialog->valueLanguage, &dialog->valueVolumeBG, &dialog->valueVolumeAT, &dialog->valueReducedEffect,
          &dialog->valueSkyEffect, &dialog->valueCountryEnemy, &dialog->valueCurvedWorld, &dialog->valueAllowLocation,
          &dialog->textTitle, &dialog->textLanguage, &dialog->textBGMusic, &dialog->textAGMusic, &dialog->textLevelEffect,
          &dialog->textSkyEffect, &dialog->textSensitivity, &dialog->textCompetitor, &dialog->textCurvedWorld,
          &dialog->textAllowLocation, &dialog->textButtonPrivacyPolicy, &dialog->textButtonQuitGame}) {
      *label = e.CreateObject("Label", box)->AddComponent<platform::ui::Text>();
    }
    dialog->iconFlag = e.CreateObject("Flag", box)->AddComponent<platform::ui::Image>();
    slider = e.CreateObject("Sensitivity", box)->AddComponent<platform::ui::Slider>();
    // The slider reports to the dialog's object by method name, so a plain SetValue in a test
    // takes the same path as a player's drag.
    slider->AddOnValueChanged(box, "SliderSensitivity");
    dialog->sliderSensitivity = slider;
    dialog->StartShowMessage();
  }
  // The order matters: nothing may point at the store when it is destroyed, and the folder goes
  // only after the store that uses it.
  void TearDown() override {
    core::Modules::SetDevice(nullptr);
    platform::store::SettingsStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }
  static std::string Stored(const char* key) { return core::SaveLoadData::LoadData(key, true); }

  std::filesystem::path dir;
  std::unique_ptr<platform::store::SettingsStore> store;
  LocatedDevice device;
  // Declared after the device, the engine is destroyed before it, so the scene's components do not
  // outlive the device they were given.
  platform::engine::Engine e;
  core::PageMainGame* page = nullptr;
  MessageSetting* dialog = nullptr;
  platform::ui::Slider* slider = nullptr;
  Object* bend = nullptr;
};

TEST_F(SettingDialogTest, TheSliderRoundsToAWholePercentageAndMovesTheSwipeThresholds) {
  struct Case {
    float slider;
    int sensitivity;
    int offset;  // reference pixels added to the scene's thresholds
  };
  // The offsets fit one pixel for every five points away from 50: 0 gives 50 / 5 = 10, 100 gives
  // -10, and 34 gives 16 / 5 = 3.2, kept as 3. The first row also fixes the rounding, as 34.5 must
  // become 34 and not 35.
  const Case cases[] = {{0.345f, 34, 3}, {0.0f, 0, 10}, {0.6f, 60, -2}, {1.0f, 100, -10}};
  for (const Case& c : cases) {
    SCOPED_TRACE("slider at " + std::to_string(c.slider));
    // Going through the middle first makes each row a real change of value, whatever the row
    // before left.
    slider->SetValue(0.5f);
    slider->SetValue(c.slider);
    EXPECT_EQ(core::Modules::valueSensitivity, c.sensitivity);
    EXPECT_EQ(MessageSetting::SliderToSensitivity(c.slider), c.sensitivity);
    // The offset is counted from the original threshold, so moves do not add up: after the row for
    // 100 the next open would not start from 40.
    EXPECT_EQ(page->minSwipeDistX, 50 + c.offset);
    EXPECT_EQ(page->minSwipeDistY, 40 + c.offset);
    EXPECT_EQ(Stored("SaveSensitivity"), std::to_string(c.sensitivity));
  }
}

TEST_F(SettingDialogTest, ADragIsStoredOnlyWhenItsWholePercentageChanges) {
  slider->SetValue(0.30f);
  ASSERT_EQ(Stored("SaveSensitivity"), "30");
  core::SaveLoadData::SaveData("SaveSensitivity", "77", true);  // marks the store: a new write would replace it
  // These are 30.1 to 30.4 percent, all 30 when rounded. A write for any of them would turn the
  // marked 77 back into 30.
  for (float v : {0.301f, 0.302f, 0.303f, 0.304f}) slider->SetValue(v);
  EXPECT_EQ(Stored("SaveSensitivity"), "77") << "the same percentage frame after frame writes nothing";
  EXPECT_EQ(core::Modules::valueSensitivity, 30);
  slider->SetValue(0.31f);
  EXPECT_EQ(Stored("SaveSensitivity"), "31");
  // Opening the dialog shows the stored value without storing it again.
  core::SaveLoadData::SaveData("SaveSensitivity", "77", true);
  // Memory now says 45 while the store says 77, so the checks can tell which one the slider shows
  // and whether opening wrote anything.
  core::Modules::valueSensitivity = 45;
  dialog->StartShowMessage();
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.45f);
  EXPECT_EQ(Stored("SaveSensitivity"), "77");
}

TEST_F(SettingDialogTest, TheLevelOfEffectsCyclesFromHighToLowToMediumAndBack) {
  struct Step {
    int reducedEffect;
    const std::vector<std::string>& shown;
  };
  // The numbers do not follow the order of strength: 0 is high, 2 is low and 1 is medium, so the
  // cycle runs 0, 2, 1, 0.
  const Step steps[] = {{2, AllLanguages::menuLow}, {1, AllLanguages::menuMedium}, {0, AllLanguages::menuHigh}};
  EXPECT_EQ(dialog->valueReducedEffect->GetText(), AllLanguages::menuHigh[0]);
  for (const Step& step : steps) {
    dialog->ButtonReducedEffects();
    EXPECT_EQ(core::Modules::reducedEffect, step.reducedEffect);
    // Adding 1 modulo 3 gives the step before: for 2 it is 0, for 1 it is 2, and for 0 it is 1.
    EXPECT_EQ(MessageSetting::NextReducedEffect((step.reducedEffect + 1) % 3), step.reducedEffect);
    EXPECT_EQ(dialog->valueReducedEffect->GetText(), step.shown[0]);
    EXPECT_EQ(Stored("SaveReducedEffect"), std::to_string(step.reducedEffect));
  }
}

TEST_F(SettingDialogTest, EachToggleFlipsItsSettingShowsItAndStoresIt) {
  struct Toggle {
    const char* name;
    void (*press)(MessageSetting&);
    int* setting;
    const char* key;
    // A pointer to a member lets the table name the label without a dialog; it is joined to the
    // fixture's dialog when the row is checked.
    platform::ui::Text* MessageSetting::*value;
    const std::vector<std::string>& whenOff;
  };
  const Toggle toggles[] = {
      {"music", [](MessageSetting& d) { d.ButtonVolumeBGClick(); }, &core::Modules::volumeBackground, "SaveSetVolumeBG",
       &MessageSetting::valueVolumeBG, AllLanguages::menuOff},
      {"sounds", [](MessageSetting& d) { d.ButtonVolumeATClick(); }, &core::Modules::volumeAction, "SaveSetVolumeAT",
       &MessageSetting::valueVolumeAT, AllLanguages::menuOff},
      {"competitor", [](MessageSetting& d) { d.ButtonCountryEnemy(); }, &core::Modules::countryEnemy, "SaveCountryEnemy",
       &MessageSetting::valueCountryEnemy, AllLanguages::menuFriend},
      {"curved world", [](MessageSetting& d) { d.ButtonCurvedWorld(); }, &core::Modules::curvedWorld, "SaveCurvedWorld",
       &MessageSetting::valueCurvedWorld, AllLanguages::menuOff},
      {"location", [](MessageSetting& d) { d.ButtonAllowLocation(); }, &core::Modules::allowLocation, "AllowLocation",
       &MessageSetting::valueAllowLocation, AllLanguages::menuOff},
  };
  for (const Toggle& t : toggles) {
    SCOPED_TRACE(t.name);
    t.press(*dialog);
    EXPECT_EQ(*t.setting, 0);
    EXPECT_EQ((dialog->*t.value)->GetText(), t.whenOff[0]);
    EXPECT_EQ(Stored(t.key), "0");
    // The second press leaves each setting at 1 again, and the presses after the loop count on
    // that for their first step being off.
    t.press(*dialog);
    EXPECT_EQ(*t.setting, 1);
    EXPECT_EQ(Stored(t.key), "1");
  }
  dialog->ButtonCurvedWorld();
  EXPECT_FALSE(bend->ActiveSelf()) << "the bend goes at once";
  dialog->ButtonCurvedWorld();
  EXPECT_TRUE(bend->ActiveSelf());
  // The device's location service hears the player's choice at once, and so does the store as read
  // at the next start.
  for (bool allowed : {false, true}) {
    dialog->ButtonAllowLocation();
    EXPECT_EQ(device.fixed.IsEnabledByUser(), allowed);
    EXPECT_EQ(core::Modules::StoredAllowLocation(), allowed ? 1 : 0);
  }
}

TEST_F(SettingDialogTest, TheLabelsAreInTheCurrentLanguageAndItsTitleFont) {
  for (int language : {0, 6, 8}) {
    SCOPED_TRACE("language " + std::to_string(language));
    core::Modules::indexLanguage = language;
    dialog->StartShowMessage();
    // The last three rows are values rather than captions. They follow from the fixture's
    // settings: music 1 reads on, sky effect 0 reads off, competitor 1 reads country.
    const std::pair<platform::ui::Text*, const std::vector<std::string>*> labels[] = {
        {dialog->textTitle, &AllLanguages::menuSetting},         {dialog->textLanguage, &AllLanguages::menuLanguage},
        {dialog->textBGMusic, &AllLanguages::menuBGMusic},       {dialog->textAGMusic, &AllLanguages::menuActionSound},
        {dialog->textLevelEffect, &AllLanguages::menuLevelEffect}, {dialog->textSkyEffect, &AllLanguages::menuSkyEffect},
        {dialog->textSensitivity, &AllLanguages::menuSensitivity}, {dialog->textCompetitor, &AllLanguages::menuCompititor},
        {dialog->textCurvedWorld, &AllLanguages::menuCurvedWorld}, {dialog->textAllowLocation, &AllLanguages::menuAllowLocation},
        {dialog->textButtonPrivacyPolicy, &AllLanguages::menuPrivacyPolicy},
        {dialog->textButtonQuitGame, &AllLanguages::menuQuitGame},   {dialog->valueVolumeBG, &AllLanguages::menuOn},
        {dialog->valueSkyEffect, &AllLanguages::menuOff},         {dialog->valueCountryEnemy, &AllLanguages::menuCountry},
    };
    for (const auto& [label, list] : labels) {
      EXPECT_EQ(label->GetText(), (*list)[static_cast<size_t>(language)]);
      // Values and captions alike take the font from list A, chosen by the same index as the text.
      EXPECT_EQ(label->GetFont().path, AllLanguages::listFontLangA[static_cast<size_t>(language)].path);
    }
    EXPECT_EQ(dialog->valueLanguage->GetText(), AllLanguages::listLangShort[static_cast<size_t>(language)]);
    EXPECT_NE(dialog->iconFlag->GetSprite(), nullptr);
  }
}

}  // namespace
}  // namespace meta::test
