// The game through its real executable: start-up, the saved profile and the run flow, read back from
// the JSON dumps.

#include "Headless.h"
#include "core/GameIdentity.h"
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

// Every Run in a test starts a new process on the same profile folder, so what one start saves,
// the next one reads. gtest builds a new fixture for each test, which gives each its own folder.
class GameScenarioTest : public ::testing::Test {
 protected:
  test::RunResult Run(const std::string& script, const std::vector<std::string>& extra = {}) {
    // The device and the day are fixed so that results don't depend on the machine or the date the
    // tests run on.
    std::vector<std::string> args = {"--headless", "--profile", profile, "--device-id", "4f3a9c0d2e", "--today", "2026-12-22",
                                     "--script", dir.Write("script.txt", script)};
    // The extra options come after the defaults, so a test can give --today a second time and
    // expect the later value to count.
    args.insert(args.end(), extra.begin(), extra.end());
    return RunPlovantix(args, dir);
  }
  // Edits the profile between two starts, as something outside the game would.
  template <class F>
  void EditStore(F edit) {
    // Call this between two Runs, never during one: Run waits for the game to exit, so by then the
    // store has no other user. The flush puts the edit on disk before the next start reads it.
    auto store = platform::store::SettingsStore::Open(profile, core::GameIdentity::kStoreApplicationId);
    ASSERT_NE(store, nullptr);
    edit(*store);
    ASSERT_TRUE(store->Flush());
  }
  TempDir dir{"game"};
  // Declared after dir because its initialiser calls dir.File; members are initialised in the
  // order they are declared.
  std::string profile = dir.File("profile");
};

TEST_F(GameScenarioTest, AFirstStartWithAnEmptyProfileHasTheDefaultsAndGoesToTheMainScene) {
  // Commands with the same time run in the order written, so the dump is taken before the quit.
  const auto r = Run("4 dump started\n4 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* d = r.Dump("started");
  ASSERT_NE(d, nullptr) << r.output;
  EXPECT_EQ((*d)["scene"], "MainGame") << "the loading scene goes on by itself";
  const auto& m = (*d)["Modules"];
  EXPECT_EQ(m["totalCoin"], 0);
  EXPECT_EQ(m["totalKey"], 0);
  EXPECT_EQ(m["totalSkis"], 5);
  EXPECT_EQ(m["totalHeadStart"], 3);
  EXPECT_EQ(m["totalScoreBooster"], 0);
  EXPECT_EQ(m["totalScore"], 100);
  EXPECT_EQ(m["codeHeroUse"], "001");
  EXPECT_EQ(m["codeSkisUse"], "001");
  EXPECT_EQ(m["listHeroUnlock"], platform::data::Json::array({"001"}));
  EXPECT_EQ(m["listSkisUnlock"], platform::data::Json::array({"001"}));
  EXPECT_EQ(m["statusGame"], 0);
  // This start is already counted, and the store check below shows the count is saved without any
  // save command in the script.
  EXPECT_EQ(m["totalUseGame"], 1);
  EXPECT_EQ(m["newMissions"], true);
  EXPECT_EQ((*d)["store"]["SaveTotalUseGame"], 1);
}

TEST_F(GameScenarioTest, TheStartCounterStopsAtAThousandAndASecondStartTheSameDayIsNotANewDay) {
  // This start creates the profile and uses up the new day, so the starts in the loop find a day
  // already seen.
  ASSERT_EQ(Run("4 quit\n").exitCode, 0);
  EditStore([](platform::store::SettingsStore& s) { s.SetInt("SaveTotalUseGame", 999); });
  // The first pass goes from 999 to 1000; the second would reach 1001 without the cap, and must
  // still read 1000.
  for (int expected : {1000, 1000}) {
    const auto r = Run("4 dump started\n4 quit\n");
    ASSERT_NE(r.Dump("started"), nullptr) << r.output;
    EXPECT_EQ((*r.Dump("started"))["Modules"]["totalUseGame"], expected);
    EXPECT_EQ((*r.Dump("started"))["Modules"]["newMissions"], false) << "the same calendar day";
  }
  const auto nextDay = Run("4 dump started\n4 quit\n", {"--today", "2026-12-23"});
  EXPECT_EQ((*nextDay.Dump("started"))["Modules"]["newMissions"], true);
}

TEST_F(GameScenarioTest, AValueEditedBehindTheGamesBackAndAnOldSaveFormatFallBackToDefaults) {
  // A set changes just the field in memory; the Save call after it is what puts the value in the
  // store for the next start.
  const auto first = Run("4 set Modules.totalCoin 1200\n4 call Modules.SaveCoin\n"
                         "4 set Modules.indexRunTerrain 3\n4 call Modules.SaveIndexRunTerrain\n"
                         "4 set Modules.namePlayOnline Ann Lee\n4 call Modules.SaveNetworkNamePlay\n4 quit\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // The script asks for no dump here: the game writes one labelled "end" when it stops. The coins
  // are stored as text, hence "1200" in quotes.
  EXPECT_EQ((*first.Dump("end"))["store"]["SaveCoin"], "1200");
  const auto second = Run("4 dump started\n4 quit\n");
  EXPECT_EQ((*second.Dump("started"))["Modules"]["totalCoin"], 1200);
  EXPECT_EQ((*second.Dump("started"))["Modules"]["indexRunTerrain"], 3);
  // A space is outside the scrambling alphabet: the value is stored but reads back as "", and the
  // online name is made up again.
  EXPECT_EQ((*second.Dump("started"))["store"]["NetworkNamePlay"], "Ann Lee");
  const std::string name = (*second.Dump("started"))["Modules"]["namePlayOnline"];
  // The size check demands at least one character after "Play", and the search from index 4
  // demands that the rest are digits: "Play57" passes, "Play" and "Play5x" don't.
  EXPECT_TRUE(name.size() > 4 && name.starts_with("Play") && name.find_first_not_of("0123456789", 4) == std::string::npos)
      << name;

  // Two separate edits: the coins are changed without their check copy, and the format number is
  // set to one the game no longer uses. Each must reset its own value, 1200 coins and resume point
  // 3, to 0.
  EditStore([](platform::store::SettingsStore& s) {
    s.SetString("SaveCoin", "999999");
    s.SetInt("SaveVersionCode", 1);
  });
  const auto third = Run("4 dump started\n4 quit\n");
  const auto& d = *third.Dump("started");
  EXPECT_EQ(d["Modules"]["totalCoin"], 0) << "the plain copy no longer matches its check copy";
  EXPECT_EQ(d["Modules"]["indexRunTerrain"], 0) << "another save format drops the resume point";
  EXPECT_FALSE(d["store"].contains("SaveIndexRunTerrain"));
  // The start also writes the current format number back, so the resume point is dropped once and
  // not at each later start.
  EXPECT_EQ(d["store"]["SaveVersionCode"], 2);
}

TEST_F(GameScenarioTest, ARunStartsPausesCountsDownAndIsLeftWithTheHomeButton) {
  // Script times follow the unscaled clock, so they keep coming while the game is paused. The
  // close at 9 s starts the countdown, which is still running at 10 s and over by 13 s. The home
  // button belongs to the pause dialog, so the second escape has to come before it.
  const auto r = Run(
      "3.5 set Modules.gameGuide NO\n"
      "3.5 call PageMainGame.ClickPlayGame true\n"
      "6 dump playing\n"
      "6.5 key escape\n"
      "7 dump paused\n"
      "9 dump still-paused\n"
      "9 call MessagePauseGame.ButtonCloseClick\n"
      "10 dump counting\n"
      "13 dump resumed\n"
      "13 set Modules.coinPlayer 7\n"
      "13 set Modules.scorePlayer 250\n"
      "13 key escape\n"
      "13.5 call MessagePauseGame.ButtonHomeClick\n"
      "14 dump home\n"
      "14 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The pointers lead into r.dumps, so r must outlive them.
  const auto *playing = r.Dump("playing"), *paused = r.Dump("paused"), *still = r.Dump("still-paused"),
             *counting = r.Dump("counting"), *resumed = r.Dump("resumed"), *home = r.Dump("home");
  ASSERT_TRUE(playing && paused && still && counting && resumed && home) << r.output;
  EXPECT_EQ((*playing)["Modules"]["statusGame"], 2) << "the start glide ends in play";
  EXPECT_EQ((*paused)["time"]["timeScale"], 0.0);
  EXPECT_EQ((*paused)["Modules"]["statusGame"], 2) << "a pause leaves the state at play";
  // The dumps are two seconds apart on the script clock, yet game time must not have moved at all.
  EXPECT_EQ((*still)["time"]["gameTime"], (*paused)["time"]["gameTime"]);
  EXPECT_EQ((*counting)["time"]["timeScale"], 0.0) << "time stands still during the 3-2-1";
  EXPECT_EQ((*resumed)["time"]["timeScale"], 1.0);
  EXPECT_EQ((*home)["Modules"]["statusGame"], 0) << "a new run is prepared";
  // The profile began with 0 coins, so the 7 set during the run are the whole total.
  EXPECT_EQ((*home)["Modules"]["totalCoin"], 7) << "the run's coins are banked";
  EXPECT_EQ((*home)["store"]["SaveCoin"], "7");
  // The road still moves in the frame of the escape key, adding a hair to the score.
  EXPECT_NEAR((*home)["Modules"]["totalScore"].get<double>(), 250, 0.5) << "a better score becomes the best";
  // The store holds whole points: the hair above 250 allowed in the field is not in the saved
  // text.
  EXPECT_EQ((*home)["store"]["SaveScore"], "250");
  // Leaving from the pause dialog must also undo the pause, or the menu would stand still.
  EXPECT_EQ((*home)["time"]["timeScale"], 1.0);
}

// The segments on show, as (code, z to the centimetre).
std::vector<std::pair<std::string, long>> Road(const platform::data::Json& dump) {
  std::vector<std::pair<std::string, long>> road;
  // Rounding to the centimetre lets a position survive being saved and read back with a tiny
  // error: 12.3456 becomes 1235, and so does 12.3457. The segments keep the order of the dump, so
  // comparing two roads compares their order too.
  for (const auto& s : dump["track"]["segments"]) road.emplace_back(s["code"], std::lround(s["z"].get<double>() * 100));
  return road;
}

TEST_F(GameScenarioTest, TheNextStartShowsTheStretchOfRoadWhereTheLastRunWasLeft) {
  const auto first = Run(
      "3.5 set Modules.gameGuide NO\n"
      "3.5 call Modules.SaveGameGuide\n"
      "3.5 call PageMainGame.ClickPlayGame true\n"
      "3.5 dump start\n"
      "9 key escape\n"
      "9.5 call MessagePauseGame.ButtonHomeClick\n"
      "10 dump home\n"
      "10 quit\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const auto *start = first.Dump("start"), *home = first.Dump("home");
  ASSERT_TRUE(start && home) << first.output;
  // Guards the comparison after the restart: had the road not changed during the run, a game that
  // forgot the resume point would pass as well.
  ASSERT_NE(Road(*start), Road(*home)) << "the run must have gone some way down the road";
  EXPECT_GT((*home)["Modules"]["indexRunTerrain"], 0);
  EXPECT_NE((*home)["store"]["SaveCodeRunTerrain"], "");

  // Nothing is set in this script, so the road on show can come from nowhere but the saved
  // profile.
  const auto second = Run("4 dump menu\n4 quit\n");
  ASSERT_NE(second.Dump("menu"), nullptr) << second.output;
  const auto& menu = *second.Dump("menu");
  // The codes tell variants apart, so a segment of the right kind in another variant fails here.
  EXPECT_EQ(Road(menu), Road(*home)) << "the same segments, variants included, at the same places";
  EXPECT_EQ(menu["track"]["runCodeTerrain"], (*home)["track"]["runCodeTerrain"]);
  EXPECT_EQ(menu["track"]["indexScenesNow"], (*home)["track"]["indexScenesNow"]);
}

TEST_F(GameScenarioTest, TheEscapeKeyDoesNothingOutsideARun) {
  // The same key stops time during a run, as the pause test shows; half a second after it the menu
  // must still run at full speed and in state 0.
  const auto r = Run("4 key escape\n4.5 dump menu\n4.5 quit\n");
  ASSERT_NE(r.Dump("menu"), nullptr) << r.output;
  EXPECT_EQ((*r.Dump("menu"))["time"]["timeScale"], 1.0);
  EXPECT_EQ((*r.Dump("menu"))["Modules"]["statusGame"], 0);
}

}  // namespace
}  // namespace app::test
