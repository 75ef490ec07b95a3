// Touch input through the real executable: script swipes move the runner between lanes and make it
// jump, a finger that moves just to the threshold does nothing, a press made during the pause never
// swipes after it, and a double tap is handed to the runner as a hoverboard ride.

#include "Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

// A run begun without the first-run guide; the start glide is over at 6 s.
constexpr const char* kStartRun =
    "3.5 set Modules.gameGuide NO\n"
    "3.5 call PageMainGame.ClickPlayGame true\n";

// Every test gets a new temporary folder, so its run starts on a first profile: the guide is still
// on, the sensitivity is the default and no setting is left over from another test.
class InputScenarioTest : public ::testing::Test {
 protected:
  // Runs the executable once, headless, with the script written into the test's folder. The device
  // id and the date are fixed, so a run does not depend on the machine or the day; extra options
  // go after the common ones.
  test::RunResult Run(const std::string& script, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e",
                                     "--today", "2026-12-22", "--script", dir.Write("script.txt", script)};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunPlovantix(args, dir);
  }
  TempDir dir{"input"};
};

// Lanes are -1, 0 and 1 from left to right, 5 units apart in x. The lane a change is heading for
// is a separate field, numberLaneNew, so the tests let a change finish before they read this one.
int Lane(const platform::data::Json& dump) { return dump["hero"]["numberLaneOld"]; }

// Each lane is dumped half a second after its swipe, when the change is over, but the jump only
// 0.1 s after, while the runner is still off the ground.
TEST_F(InputScenarioTest, SwipesMoveTheRunnerBetweenLanesAndMakeItJump) {
  // Steps with the same time count on running in the order written: the dump at 6 shows the state
  // before the left swipe, and the one at 7 the state before the second right swipe.
  const auto r = Run(std::string(kStartRun) +
                     "6 dump playing\n"
                     "6 swipe left\n"
                     "6.5 dump left\n"
                     "6.5 swipe right\n"
                     "7 dump middle\n"
                     "7 swipe right\n"
                     "7.5 dump right\n"
                     "7.5 swipe up\n"
                     "7.6 dump jump\n"
                     "7.6 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *playing = r.Dump("playing"), *left = r.Dump("left"), *middle = r.Dump("middle"), *right = r.Dump("right"),
             *jump = r.Dump("jump");
  // A label that was not dumped gives a null pointer, so all of them are checked before the first
  // is read, with the program's output as the message.
  ASSERT_TRUE(playing && left && middle && right && jump) << r.output;
  // Status 2 is a run in play. Without it the lane checks below would say nothing about input, so
  // the test stops here.
  ASSERT_EQ((*playing)["Modules"]["statusGame"], 2);
  EXPECT_EQ(Lane(*playing), 0);
  EXPECT_EQ(Lane(*left), -1);
  EXPECT_NEAR((*left)["hero"]["position"][0].get<double>(), -5, 0.01) << "the change has arrived";
  EXPECT_EQ(Lane(*middle), 0);
  EXPECT_EQ(Lane(*right), 1);
  EXPECT_NEAR((*right)["hero"]["position"][0].get<double>(), 5, 0.01);
  EXPECT_EQ((*jump)["hero"]["mesStartJump"], true);
  EXPECT_GT((*jump)["hero"]["position"][1].get<double>(), 0.2) << "the runner is in the air";
  // The swipes must not have ended the run, or the jump values would come from a runner no longer
  // in play.
  EXPECT_EQ((*jump)["Modules"]["statusGame"], 2);
  EXPECT_EQ((*playing)["page"]["buttonItemBuys"], 1) << "a first profile owns head starts and no score boosters";
}

TEST_F(InputScenarioTest, TheKeyboardPlaysAsTheFingerDoes) {
  const auto r = Run(std::string(kStartRun) +
                     "6 key left\n"
                     "6.5 dump left\n"
                     "6.5 key up\n"
                     "6.6 dump jump\n"
                     "7.5 key space\n"
                     "7.6 dump board\n"
                     "7.6 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *left = r.Dump("left"), *jump = r.Dump("jump"), *board = r.Dump("board");
  ASSERT_TRUE(left && jump && board) << r.output;
  EXPECT_EQ(Lane(*left), -1);
  EXPECT_GT((*jump)["hero"]["position"][1].get<double>(), 0.2) << "the up arrow jumps";
  EXPECT_TRUE((*board)["Modules"]["useSkis"].get<bool>()) << "the space bar rides a hoverboard";
  EXPECT_EQ((*board)["Modules"]["totalSkis"], 4);
}

// A second swipe while a lane change is under way is kept and played when the change ends.
TEST_F(InputScenarioTest, ASwipeDuringALaneChangeIsPlayedWhenTheChangeEnds) {
  // The right swipe comes 0.1 s into the left change and the dump 0.05 s later. One change takes
  // less than half a second, so by 7 s both have had time to end: lane 0 to -1, then back to 0.
  const auto r = Run(std::string(kStartRun) +
                     "6 swipe left\n"
                     "6.1 swipe right\n"
                     "6.15 dump changing\n"
                     "7 dump after\n"
                     "7 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *changing = r.Dump("changing"), *after = r.Dump("after");
  ASSERT_TRUE(changing && after) << r.output;
  // The target is still the left lane, so the second swipe has not redirected the change in
  // progress. A dropped second swipe would look the same here; the lane read at 7 s tells the two
  // apart.
  EXPECT_EQ((*changing)["hero"]["numberLaneNew"], -1) << "the first change is still under way";
  EXPECT_EQ(Lane(*after), 0) << "the kept swipe brought the runner back";
  EXPECT_NEAR((*after)["hero"]["position"][0].get<double>(), 0, 0.01);
  EXPECT_EQ((*after)["hero"]["addMoreMove"], 0) << "the buffer is empty again";
}

// The first press travels 288 - 240 = 48 pixels and stays there for a second move, which must not
// add up with the first. The second travels 289 - 240 = 49 and swipes right; its drags of 189
// pixels back to the left and 300 down are far past the threshold, yet belong to a press already
// spent.
TEST_F(InputScenarioTest, AFingerMustMoveFurtherThanTheThresholdAndEachPressSwipesOnce) {
  // The reference screen at the default sensitivity: 48 pixels are not enough, 49 are.
  const auto r = Run(std::string(kStartRun) +
                     "6 press 240 400\n"
                     "6.05 move 288 400\n"
                     "6.1 move 288 400\n"
                     "6.15 release\n"
                     "6.5 dump at-threshold\n"
                     "6.5 press 240 400\n"
                     "6.55 move 289 400\n"
                     "6.6 move 100 400\n"
                     "6.65 move 100 100\n"
                     "6.7 release\n"
                     "7.2 dump past-threshold\n"
                     "7.2 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *at = r.Dump("at-threshold"), *past = r.Dump("past-threshold");
  ASSERT_TRUE(at && past) << r.output;
  EXPECT_EQ(Lane(*at), 0);
  // The threshold equals the distance the first finger covered, so the comparison has to be
  // strictly greater.
  EXPECT_EQ((*at)["page"]["minSwipeDistX"], 48.0);
  EXPECT_EQ(Lane(*past), 1) << "one lane to the right; the drag back left and down gives nothing more";
  EXPECT_EQ((*past)["hero"]["mesStartJump"], false);
  EXPECT_EQ((*past)["hero"]["isDown"], false);
}

// The call must follow the set, as it brings the new sensitivity into the thresholds. On a screen
// 960 wide the distance needed is 60 * 960 / 480 = 120 pixels: 600 - 480 = 120 is not enough, 601
// - 480 = 121 is.
TEST_F(InputScenarioTest, ALowSensitivityOnABigScreenNeedsALongerSwipe) {
  // Sensitivity 0 gives thresholds of 60 reference pixels, 120 on a screen twice the reference width.
  const auto r = Run(std::string(kStartRun) +
                     "4 set Modules.valueSensitivity 0\n"
                     "4 call PageMainGame.UpdateValueSensitivity\n"
                     "6 press 480 800\n"
                     "6.05 move 600 800\n"
                     "6.1 release\n"
                     "6.5 dump short\n"
                     "6.5 press 480 800\n"
                     "6.55 move 601 800\n"
                     "6.6 release\n"
                     "7 dump long\n"
                     "7 quit\n",
                     {"--screen", "960x1600"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *shortSwipe = r.Dump("short"), *longSwipe = r.Dump("long");
  ASSERT_TRUE(shortSwipe && longSwipe) << r.output;
  // The page keeps the threshold in reference pixels, so it reads 60 here and not the 120 screen
  // pixels.
  EXPECT_EQ((*shortSwipe)["page"]["minSwipeDistX"], 60.0);
  EXPECT_EQ(Lane(*shortSwipe), 0);
  EXPECT_EQ(Lane(*longSwipe), 1);
}

// The finger stays down from 7 s to 10.7 s, across the end of the pause, which is why the dialog
// is closed by a call and not by a tap. After the count-down it moves 379 pixels right and then 70
// down, both well past the 48 pixel threshold.
TEST_F(InputScenarioTest, APressMadeDuringThePauseNeverSwipesAfterIt) {
  const auto r = Run(std::string(kStartRun) +
                     "6.5 key escape\n"
                     "7 press 20 100\n"  // beside the pause dialog
                     "7.1 move 21 100\n"
                     "7.1 dump paused\n"
                     "7.2 call MessagePauseGame.ButtonCloseClick\n"
                     "10.5 dump resumed\n"
                     "10.5 move 400 100\n"
                     "10.6 move 400 30\n"
                     "10.7 release\n"
                     "11.2 dump after\n"
                     "11.2 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *paused = r.Dump("paused"), *resumed = r.Dump("resumed"), *after = r.Dump("after");
  ASSERT_TRUE(paused && resumed && after) << r.output;
  // A time scale of 0 proves that the press was made while the game stood still.
  ASSERT_EQ((*paused)["time"]["timeScale"], 0.0);
  EXPECT_EQ((*paused)["page"]["startPos"][0], 20.0) << "the press reached the page";
  ASSERT_EQ((*resumed)["time"]["timeScale"], 1.0) << "the count-down is over";
  // This dump comes before the move at the same time, so it shows the state of the held press
  // before the long drag begins.
  EXPECT_EQ((*resumed)["page"]["firstSwipe"], false);
  EXPECT_EQ(Lane(*after), 0) << "the finger put down in the pause moves nothing";
  EXPECT_EQ((*after)["hero"]["isDown"], false);
  EXPECT_EQ((*after)["Modules"]["statusGame"], 2);
}

// The start script of the other tests is left out because it turns the guide off. Each swipe the
// guide asks for moves stepGuide on by one, from 0 before the left swipe to 4 after the downward
// one.
TEST_F(InputScenarioTest, TheFirstRunGuideFollowsTheSwipesMadeOverItsText) {
  // A first profile plays the guided run; the guide's text in the middle of the screen takes no presses.
  const auto r = Run(
      "3.5 call PageMainGame.ClickPlayGame true\n"
      "6 dump guide\n"
      "6 swipe left\n"
      "6.6 dump left\n"
      "6.6 swipe right\n"
      "7.2 swipe up\n"
      "8.4 swipe down\n"
      "9.2 dump down\n"
      "9.2 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *guide = r.Dump("guide"), *left = r.Dump("left"), *down = r.Dump("down");
  ASSERT_TRUE(guide && left && down) << r.output;
  EXPECT_EQ((*guide)["Modules"]["gameGuide"], "YES");
  EXPECT_EQ((*guide)["Modules"]["stepGuide"], 0);
  EXPECT_EQ((*guide)["Modules"]["allowUseHoverbike"], false) << "no head start during the guide";
  EXPECT_EQ((*left)["Modules"]["stepGuide"], 1);
  EXPECT_EQ(Lane(*left), -1);
  EXPECT_EQ((*down)["Modules"]["stepGuide"], 4) << "left, right, up and down done: the hoverboard is next";
  // The left and right swipes cancel out, and the ones up and down change no lane.
  EXPECT_EQ(Lane(*down), 0);
}

// The counter is read after a lone tap and again after a pair: 0, then 1. The pair therefore
// counts once, not once per tap, and the earlier tap adds nothing to it.
TEST_F(InputScenarioTest, ADoubleTapIsHandedToTheRunnerAndASingleTapIsNot) {
  const auto r = Run(std::string(kStartRun) +
                     "6 tap 240 400\n"
                     "6.5 dump single\n"
                     "6.5 doubletap\n"
                     "7 dump double\n"
                     "7 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *single = r.Dump("single"), *twice = r.Dump("double");
  ASSERT_TRUE(single && twice) << r.output;
  EXPECT_EQ((*single)["page"]["countDoubleTap"], 0);
  EXPECT_EQ((*twice)["page"]["countDoubleTap"], 1) << "the hoverboard call went to the runner";
  // The remembered tap position now lies off the screen, so a third tap finds no partner near it.
  EXPECT_EQ((*twice)["page"]["oldTap"][0], -1000.0) << "the pair is used up";
  EXPECT_EQ(Lane(*twice), 0) << "taps do not swipe";
  EXPECT_EQ((*twice)["Modules"]["statusGame"], 2);
}

}  // namespace
}  // namespace app::test
