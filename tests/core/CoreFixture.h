#pragma once
// A store in a fresh folder, a device whose identifier, language and date the test sets, and the
// language tables: what loading and saving the profile needs.

#include "core/GameIdentity.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "platform/device/Device.h"
#include "platform/device/NoLocationService.h"
#include "platform/store/SettingsStore.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <utility>
#include <vector>

namespace core::test {

class TestDevice : public platform::device::Device {
 public:
  std::string UniqueIdentifier() override { return identifier; }
  std::string SystemLanguage() override { return language; }
  platform::device::LocalDateTime Now() const override { return now; }
  platform::device::LocationService& Location() override { return location; }
  bool OpenUrl(const std::string&) override { return false; }
  // Shares wait here until the test answers them (FinishShare), as a helper program would.
  void ShareText(const std::string& subject, const std::string& text, platform::device::ShareDone done) override {
    shares.push_back({subject, text, std::move(done)});
  }
  void FinishShare(const platform::device::ShareOutcome& outcome) {
    ASSERT_FALSE(shares.empty()) << "no share is waiting";
    auto done = std::move(shares.front().done);
    shares.erase(shares.begin());
    if (done) done(outcome);
  }
  void Quit() override {}
  bool QuitRequested() const override { return false; }

  std::string identifier = "4f3a9c0d2e";
  std::string language = "English";
  platform::device::LocalDateTime now{2026, 12, 22, 10, 30, 0, 2};
  platform::device::NoLocationService location;
  struct Share {
    std::string subject, text;
    platform::device::ShareDone done;
  };
  std::vector<Share> shares;  // started and not answered yet
};

class ProfileFixture : public GameFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(SaveLoadData::LoadSettings(PLOVANTIX_TEST_CONTENT, &error)) << error;
    ASSERT_TRUE(meta::AllLanguages::Load(PLOVANTIX_TEST_CONTENT, Modules::coinBonusInvite, &error)) << error;
    dir = std::filesystem::temp_directory_path() /
          ("plovantix-core-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    Reopen();
    Modules::SetDevice(&device);
  }
  void TearDown() override {
    Modules::SetDevice(nullptr);
    platform::store::SettingsStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }
  // Closes and opens the store again, as a new start of the game does.
  void Reopen() {
    platform::store::SettingsStore::SetCurrent(nullptr);
    store.reset();
    store = platform::store::SettingsStore::Open(dir.string(), GameIdentity::kStoreApplicationId);
    ASSERT_NE(store, nullptr);
    platform::store::SettingsStore::SetCurrent(store.get());
  }
  // A new start: a fresh record (the process would start with the initial values) reading the profile.
  void StartGame() {
    ResetRecordToInitialValues();
    Reopen();
    Modules::LoadDataSave();
  }
  static void ResetRecordToInitialValues() {
    Modules::totalCoin = 0;
    Modules::totalKey = 0;
    Modules::totalScore = 100;
    Modules::totalSkis = 5;
    Modules::totalHeadStart = 3;
    Modules::totalScoreBooster = 0;
    Modules::indexLanguage = 0;
    Modules::autoCheckLang = 1;
    Modules::fbName = "Null";
    Modules::newMissions = Modules::newChallenge = false;
    Modules::volumeBackground = Modules::volumeAction = 1;
    Modules::reducedEffect = Modules::skyEffect = 0;
    Modules::valueSensitivity = 60;
    Modules::countryEnemy = Modules::curvedWorld = 1;
  }

  TestDevice device;
  std::filesystem::path dir;
  std::unique_ptr<platform::store::SettingsStore> store;
};

}  // namespace core::test
