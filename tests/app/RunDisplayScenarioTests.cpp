// The in-run display through the real executable, on the screen sizes the game runs on: the power-up
// timer panels stand wholly on screen in both columns, the mission panel shows no blank icon, the
// dialogs' buttons carry their pictures, and the bonus road's caption and rewards show their texts.

#include "Headless.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace app::test {
using test::TempDir;

namespace {

// Each case starts a run at 3.5 s, calls up the hoverboard's timer with a double tap at 6 s and
// measures the panel from the dump at 7 s.
TEST(RunDisplayScenarioTest, TimerPanelsStandWhollyOnScreenInBothColumns) {
  struct Case {
    int width, height;
    int headStarts;  // owned: their button holds the left column
    int slot;        // where the hoverboard's timer goes
  };
  // Three head starts keep their button in the left column, so the timer is expected in slot 1;
  // with none it takes slot 0.
  const Case cases[] = {{480, 800, 3, 1}, {480, 800, 0, 0}, {1080, 2340, 3, 1}, {1080, 2340, 0, 0}, {768, 1024, 0, 0}};
  for (const Case& c : cases) {
    // Names the case in every failure message; a failed ASSERT leaves the whole test, so the cases
    // after it do not run.
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", head starts " + std::to_string(c.headStarts));
    TempDir dir{"run-display"};
    const std::string script = "3.5 set Modules.gameGuide NO\n3.5 set Modules.bonusFirst 1\n3.5 set Modules.totalHeadStart " +
                               std::to_string(c.headStarts) + "\n3.5 call PageMainGame.ClickPlayGame true\n" +
                               "6 doubletap\n7 dump board\n7 quit\n";
    const auto r = test::RunScript(script, dir, {"--screen", std::to_string(c.width) + "x" + std::to_string(c.height)});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* board = r.Dump("board");
    ASSERT_NE(board, nullptr) << r.output;
    const auto& panels = (*board)["items"]["panels"];
    // Also guards the index below, which needs a first panel to exist.
    ASSERT_EQ(panels.size(), 1u) << "the hoverboard's timer";
    EXPECT_EQ(panels[0]["slot"], c.slot);
    const auto& rect = panels[0]["screen"];
    // The rectangle is left, bottom or top edge, width and height in that index order: on a 480
    // wide screen x = 400 with w = 80 still passes, as touching the edge is allowed.
    const double x = rect[0].get<double>(), y = rect[1].get<double>(), w = rect[2].get<double>(), h = rect[3].get<double>();
    // A panel of no width would meet the edge checks without being visible.
    EXPECT_GT(w, 0);
    EXPECT_GE(x, 0) << "not past the left edge";
    EXPECT_LE(x + w, c.width) << "not past the right edge";
    EXPECT_GE(y, 0);
    EXPECT_LE(y + h, c.height);
  }
}

TEST(RunDisplayScenarioTest, AMissionWithoutAnIconShowsNoBlankPicture) {
  TempDir dir{"run-display-mission"};
  const std::string script =
      "3.5 set Modules.gameGuide NO\n3.5 set Modules.bonusFirst 1\n"
      "3.5 set Modules.dataMissionsUse m;1;10;0;50;x\n3.5 call PageMainGame.ClickPlayGame true\n7 dump run\n7 quit\n";
  const auto r = test::RunScript(script, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto* run = r.Dump("run");
  ASSERT_NE(run, nullptr) << r.output;
  // Without the panel on show, the icon check below would pass for the wrong reason.
  ASSERT_TRUE((*run)["texts"].contains("MainGame/Canvas/MainPage/Play/Missions/TextMissions/TextMissions"))
      << "the mission panel is on show";
  const auto& pictures = (*run)["pictures"];
  const std::string icon = "MainGame/Canvas/MainPage/Play/Missions/IconMissions";
  // An icon with no entry at all passes. The contains test must come first, because indexing a
  // const object needs the key to be there.
  EXPECT_FALSE(pictures.contains(icon) && pictures[icon] == "") << "a white square where the icon would be";
}

constexpr const char* kCanvas = "MainGame/Canvas/";

test::RunResult PlayFromStart(const std::string& script, const TempDir& dir, const char* seed = "1") {
  return test::RunScript(std::string(test::kPlay) + script, dir, {"--seed", seed});
}

// Looks up a path relative to the canvas, so "SaveMe/Box/Buy/Key" becomes
// "MainGame/Canvas/SaveMe/Box/Buy/Key". The dump must hold the section; a missing path gives a
// marker that differs from a text that is present but empty.
std::string Shown(const platform::data::Json& dump, const char* section, const std::string& path) {
  const auto& s = dump[section];
  const std::string full = kCanvas + path;
  return s.contains(full) ? s[full].get<std::string>() : std::string("(not shown)");
}

TEST(RunDisplayScenarioTest, ThePauseDialogAndTheContinuationOfferShowTheirButtonsPictures) {
  TempDir pauseDir{"run-display-pause"};
  const auto paused = PlayFromStart("6 key escape\n6.5 dump paused\n6.5 quit\n", pauseDir);
  ASSERT_EQ(paused.exitCode, 0) << paused.output;
  ASSERT_NE(paused.Dump("paused"), nullptr) << paused.output;
  EXPECT_EQ(Shown(*paused.Dump("paused"), "pictures", "PauseGame/Resume/Icon"), "Play") << "the resume button";

  TempDir offerDir{"run-display-offer"};
  std::ostringstream script;
  // The time of the crash is not known beforehand, so the state is dumped every 0.2 s from 6 to 60
  // s. Counting in whole tenths keeps times and labels in step: 62 gives "6.2 dump t62".
  for (int tenth = 60; tenth <= 600; tenth += 2) script << tenth / 10.0 << " dump t" << tenth << "\n";
  const auto run = PlayFromStart(script.str(), offerDir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const platform::data::Json* offer = nullptr;
  for (const auto& d : run.dumps) {
    // Keeps the earliest dump with the offer up; the pointer refers into run.dumps, so run must
    // outlive it.
    if (!offer && d.contains("saveMe") && d["saveMe"]["mesShow"].get<bool>()) offer = &d;
  }
  ASSERT_NE(offer, nullptr) << "the runner, left to itself, crashes";
  EXPECT_EQ(Shown(*offer, "pictures", "SaveMe/Box/Buy/Key"), "Key") << "the buy button says what it costs";
  // The first offer of a run costs one key; later ones cost more, which is why the earliest dump
  // is used.
  EXPECT_EQ(Shown(*offer, "texts", "SaveMe/Box/Buy/Price"), "1");
}

TEST(RunDisplayScenarioTest, TheBonusRoadShowsItsCaption) {
  TempDir dir{"run-display-bonus"};
  std::ostringstream script;
  script << "8 call HeroController.RunBonusItem 0\n";
  // Dumps every tenth of a second from 8 to 24 s, so a caption that shows only briefly is still
  // caught.
  for (int tenth = 80; tenth <= 240; ++tenth) script << tenth / 10.0 << " dump t" << tenth << "\n";
  const auto r = PlayFromStart(script.str(), dir, "3");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  bool caption = false;
  for (const auto& d : r.dumps) {
    // Shown indexes the section directly, so dumps without texts are left out first.
    if (!d.contains("texts")) continue;
    const std::string top = Shown(d, "texts", "MainPage/Play/TextEffectBonus/Content/Top");
    const std::string bottom = Shown(d, "texts", "MainPage/Play/TextEffectBonus/Content/Bottom");
    // Dumps without the top line are passed over; wherever it shows, the bottom line must show
    // too.
    if (top == "(not shown)") continue;
    caption = true;
    EXPECT_FALSE(top.empty());
    EXPECT_FALSE(bottom.empty());
    // The marker for a missing text is not empty, so the check above would let it through.
    EXPECT_NE(bottom, "(not shown)");
  }
  // Had no dump shown the caption, the loop would have checked nothing and the test would pass
  // without this flag.
  EXPECT_TRUE(caption) << "the caption showed while the bonus road began";
}

}  // namespace
}  // namespace app::test
