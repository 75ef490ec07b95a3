/*
 * Runs the profile through whole starts against one store and one simulated device. A test calls
 * StartGame, changes values in Modules and writes them with the matching Save method, or edits the
 * store or device directly, then calls StartGame again and reads what came back into Modules.
 * Store and device carry over between the starts of a test, so the second call stands for a
 * relaunch on the same phone. Values held in Modules alone prove nothing about saving until that
 * second start has read them again.
 */
#include "CoreFixture.h"

namespace core::test {
using test::ProfileFixture;

namespace {

TEST_F(ProfileFixture, AFirstStartWithAnEmptyStoreGivesTheDefaults) {
  StartGame();
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::totalKey, 0);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_EQ(Modules::totalHeadStart, 3);
  EXPECT_EQ(Modules::totalScoreBooster, 0);
  EXPECT_EQ(Modules::totalScore, 100);
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::codeSkisUse, "001");
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::gameGuide, "YES");
  EXPECT_EQ(Modules::fbName, "No name");
  // With position 0, rfind can match only at the very start, so this is a starts-with test. What
  // follows the prefix is generated, so only its presence is checked: more than the four letters
  // of "Play".
  EXPECT_EQ(Modules::namePlayOnline.rfind("Play", 0), 0u);
  EXPECT_GT(Modules::namePlayOnline.size(), 4u);
  EXPECT_EQ(Modules::nameRoomOnline.rfind("Room", 0), 0u);
  EXPECT_EQ(SaveLoadData::khoaBiMat, "4f3a9") << "the key is the device identifier's first five characters";
  EXPECT_TRUE(Modules::newMissions);
  EXPECT_EQ(store->GetInt("SaveVersionCode"), 2);
}

TEST_F(ProfileFixture, SavedTotalsComeBackOnTheNextStart) {
  StartGame();
  Modules::totalCoin = 1234;
  Modules::SaveCoin();
  // 2500.5 is exact in a float and lies halfway between two whole numbers, so it tells rounding to
  // even (2500) from rounding up (2501).
  Modules::totalScore = 2500.5f;
  Modules::SaveScore();
  Modules::listHeroUnlock = {"001", "003"};
  Modules::SaveListHeroUnlock();
  // The track point is kept in thousandths: -12345.6 rounds to -12346, which reads back as
  // -12.346.
  Modules::pointRunTerrain = -12.3456f;
  Modules::SavePointRunTerrain();
  Modules::namePlayOnline = "Runner7";
  Modules::SaveNetworkNamePlay();
  StartGame();
  EXPECT_EQ(Modules::totalCoin, 1234);
  EXPECT_EQ(Modules::totalScore, 2500) << "the best score is stored as the nearest whole number, halves to even";
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "003"}));
  EXPECT_NEAR(Modules::pointRunTerrain, -12.346f, 1e-5);
  EXPECT_EQ(Modules::namePlayOnline, "Runner7");
}

TEST_F(ProfileFixture, AValueEditedBehindTheGamesBackReadsAsTheDefault) {
  StartGame();
  Modules::totalCoin = 50;
  Modules::SaveCoin();
  // Only the plain entry is replaced. The check copy under "SaveCoinmh" still stands for 50, so
  // the two disagree and the total falls back to 0 instead of taking either number.
  store->SetString("SaveCoin", "999999");
  store->Flush();
  StartGame();
  EXPECT_EQ(Modules::totalCoin, 0);
}

TEST_F(ProfileFixture, AnOnlineNameWithASpaceIsReplacedByAGeneratedOne) {
  StartGame();
  Modules::namePlayOnline = "Big Runner";
  Modules::SaveNetworkNamePlay();
  EXPECT_EQ(store->GetString("NetworkNamePlay"), "Big Runner") << "it is stored";
  StartGame();
  EXPECT_EQ(Modules::namePlayOnline.rfind("Play", 0), 0u) << "but reads back as nothing";
}

TEST_F(ProfileFixture, ASecondStartOnTheSameDayKeepsTheNewDayFlagsFalse) {
  StartGame();
  EXPECT_TRUE(Modules::newMissions);
  EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), "22;12;2026");
  // Any amount other than the daily 5000 works here: 1200 coming back shows that a start on the
  // same day does not refill.
  Modules::coinMaxInvite = 1200;
  Modules::SaveCheckInviteFB();
  StartGame();
  EXPECT_FALSE(Modules::newMissions);
  EXPECT_FALSE(Modules::newChallenge);
  EXPECT_EQ(Modules::coinMaxInvite, 1200);
  device.now.day = 23;
  StartGame();
  EXPECT_TRUE(Modules::newMissions);
  EXPECT_TRUE(Modules::newChallenge);
  EXPECT_EQ(Modules::coinMaxInvite, 5000) << "a new day refills the invite coins";
}

TEST_F(ProfileFixture, AnotherSaveFormatDropsTheResumePointButKeepsTheGroundHeight) {
  StartGame();
  Modules::indexTypeTerrain = 2;
  Modules::SaveIndexTypeTerrain();
  Modules::indexRunTerrain = 5;
  Modules::SaveIndexRunTerrain();
  Modules::pointRunTerrain = 7.5f;
  Modules::SavePointRunTerrain();
  Modules::pointHeroTerrain = 3.25f;
  Modules::SavePointHeroTerrain();
  Modules::listCodeTerrain = "A01;A02";
  Modules::SaveCodeRunTerrain();
  // This start in between proves that the resume point was really stored, so the zeros further
  // down can only come from the version change.
  StartGame();
  EXPECT_EQ(Modules::indexTypeTerrain, 2) << "same version: the resume point stays";
  // StartGame has left 2 here. Writing 1 makes the profile look like one from another save format,
  // and the next start must both drop the resume point and put the 2 back.
  store->SetInt("SaveVersionCode", 1);
  store->Flush();
  StartGame();
  EXPECT_EQ(Modules::indexTypeTerrain, 0);
  EXPECT_EQ(Modules::indexRunTerrain, 0);
  EXPECT_EQ(Modules::pointRunTerrain, 0);
  EXPECT_EQ(Modules::listCodeTerrain, "");
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 3.25f);
  EXPECT_EQ(store->GetInt("SaveVersionCode"), 2);
  // The check copy has to go along with the value, not just the value itself.
  EXPECT_FALSE(store->Has("SaveCodeRunTerrainmh"));
}

TEST_F(ProfileFixture, TheDeviceLanguageIsAdoptedOnceWhenItIsOneOfTheEleven) {
  device.language = "Russian";
  StartGame();
  EXPECT_EQ(Modules::indexLanguage, 1);
  EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "RU");
  // The stored "0" records that the automatic choice is done, which is why French has no effect on
  // the next start.
  EXPECT_EQ(SaveLoadData::LoadData("SaveCheckLanguage", true), "0");
  EXPECT_EQ(Modules::fbName, meta::AllLanguages::topNoName[1]);
  device.language = "French";
  StartGame();
  EXPECT_EQ(Modules::indexLanguage, 1) << "later changes of the device language are ignored";
}

TEST_F(ProfileFixture, OtherDeviceLanguagesGetTheStoredChoiceAndAreTriedAgain) {
  const char* languages[] = {"English", "Italian", "Unknown"};
  for (const char* language : languages) {
    SCOPED_TRACE(language);
    device.language = language;
    StartGame();
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(Modules::autoCheckLang, 1) << "the automatic choice is retried at the next start";
  }
  // The device language is still "Unknown" from the loop's last round, so the stored code alone
  // decides the next two starts.
  SaveLoadData::SaveData("SaveSetLanguage", "XX", true);
  StartGame();
  EXPECT_EQ(Modules::indexLanguage, 0) << "an unknown stored code gives English";
  SaveLoadData::SaveData("SaveSetLanguage", "JP", true);
  StartGame();
  EXPECT_EQ(Modules::indexLanguage, 7);
  // The automatic choice is still on, so a supported device language wins over the stored "JP".
  // Index 10 is the last of the eleven.
  device.language = "Vietnamese";
  StartGame();
  EXPECT_EQ(Modules::indexLanguage, 10);
}

TEST_F(ProfileFixture, DateTimeEntriesAreSixPlainIntegers) {
  StartGame();
  Modules::SaveNewDateTime("GetSkis");
  EXPECT_EQ(store->GetInt("GetSkisYear"), 2026);
  EXPECT_EQ(store->GetInt("GetSkisMinute"), 30);
  // With the hour gone and the clock set to 17, the fallback has a known value to be recognised
  // by.
  store->Delete("GetSkisHour");
  device.now.hour = 17;
  const auto t = Modules::LoadOldDateTime("GetSkis");
  EXPECT_EQ(t.day, 22);
  EXPECT_EQ(t.hour, 17) << "a missing part takes the current time's";
}

}  // namespace
}  // namespace core::test
