// Stored settings are checked when the profile is read: a value outside what the setting can be (an
// edited or damaged profile, or one written by another version) is read as the setting's default,
// and the settings around it keep their stored values.

#include "CoreFixture.h"

#include <string>

namespace core::test {
namespace {

struct StoredSetting {
  const char* key;
  const char* stored;  // what the profile holds
  int expected;        // what the game reads
};

int Read(const std::string& key) {
  if (key == "SaveSetVolumeBG") return Modules::volumeBackground;
  if (key == "SaveSetVolumeAT") return Modules::volumeAction;
  if (key == "SaveReducedEffect") return Modules::reducedEffect;
  if (key == "SaveSensitivity") return Modules::valueSensitivity;
  if (key == "SaveCountryEnemy") return Modules::countryEnemy;
  return Modules::curvedWorld;  // "SaveCurvedWorld"
}

class SettingsLoadTest : public test::ProfileFixture {};

TEST_F(SettingsLoadTest, AStoredSettingOutOfRangeTakesItsDefaultAndTheOthersAreKept) {
  const StoredSetting cases[] = {
      {"SaveSetVolumeBG", "0", 0},     {"SaveSetVolumeBG", "2", 1},
      {"SaveSetVolumeAT", "0", 0},     {"SaveSetVolumeAT", "7", 1},
      {"SaveReducedEffect", "2", 2},   {"SaveReducedEffect", "1", 1},
      {"SaveReducedEffect", "3", 0},   {"SaveReducedEffect", "-1", 0},
      {"SaveSensitivity", "0", 0},     {"SaveSensitivity", "100", 100},
      {"SaveSensitivity", "101", 60},  {"SaveSensitivity", "4294967295", 60},
      {"SaveSensitivity", "abc", 60},  {"SaveCountryEnemy", "0", 0},
      {"SaveCountryEnemy", "5", 1},    {"SaveCurvedWorld", "0", 0},
      {"SaveCurvedWorld", "12", 1},
  };
  for (const StoredSetting& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " stored as " + c.stored);
    StartGame();
    // Every other setting holds a value off its default, which must survive the bad neighbour.
    Modules::volumeBackground = Modules::volumeAction = 0;
    Modules::reducedEffect = 1;
    Modules::valueSensitivity = 25;
    Modules::countryEnemy = Modules::curvedWorld = 0;
    Modules::SaveSettingValue();
    SaveLoadData::SaveData(c.key, c.stored, true);
    StartGame();
    EXPECT_EQ(Read(c.key), c.expected);
    for (const char* other : {"SaveSetVolumeBG", "SaveSetVolumeAT", "SaveReducedEffect", "SaveSensitivity",
                              "SaveCountryEnemy", "SaveCurvedWorld"}) {
      if (std::string(other) == c.key) continue;
      EXPECT_EQ(Read(other), std::string(other) == "SaveReducedEffect" ? 1 : std::string(other) == "SaveSensitivity" ? 25 : 0)
          << other << " kept";
    }
  }
}

}  // namespace
}  // namespace core::test
