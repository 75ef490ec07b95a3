// The power-ups on the runner: durations drawn per start and counted in physics steps, the timer
// panels' slots beside the head-start buttons and the gap they leave, renewal, the flights that
// exclude each other, the multiplier undone by exactly what it added, the hoverboard from stock
// with the guide's board step, and the roof that locks the head start.

#include "core/PanelShowUseItem.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "platform/store/SettingsStore.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/runner/PowerUpScene.h"

#include <filesystem>
#include <memory>
#include <set>
#include <unistd.h>

namespace runner::test {
namespace {

// Turns seconds into Tick counts: the 0.3 s close of a panel is 15 steps.
constexpr int kStepsPerSecond = 50;

class PowerUps : public PowerUpScene {
 public:
  // The timers on show, in the container's child order. Pooled panels stay in the container while
  // hidden, so the child count alone would say nothing about running timers.
  std::vector<core::PanelShowUseItem*> Panels() const {
    std::vector<core::PanelShowUseItem*> out;
    for (size_t i = 0; i < container->ChildCount(); ++i) {
      platform::engine::Object* child = container->Child(i);
      if (child->IsDestroyed() || !child->ActiveSelf()) continue;  // hidden: waiting in the pool
      if (auto* p = child->GetComponent<core::PanelShowUseItem>()) out.push_back(p);
    }
    return out;
  }
  // Gives -1 for a kind without a panel, since 0 is a real slot, the lowest of the left column.
  int SlotOf(core::TypeItems kind) const {
    core::PanelShowUseItem* p = Panel(kind);
    return p ? p->numberSlot : -1;
  }
  // Holds the runner on the road while the power-up's own flight is not what a test looks at.
  void Pick(core::TypeItems kind, bool useBuy = false) { hero->RunFunctionItem(kind, root->Position().x, useBuy); }
  // Runs a panel to its end and past its closing.
  void EndTimer(core::TypeItems kind) {
    // A missing panel ends this helper but not the calling test, which goes on to its own checks.
    core::PanelShowUseItem* p = Panel(kind);
    ASSERT_NE(p, nullptr);
    // With true the panel ends its power-up as it closes; with false it closes and leaves the
    // power-up on.
    p->RemovePanel(true);
    // 20 steps are 0.4 s, five steps more than the close needs.
    Tick(20);  // the close takes 0.3 s
    EXPECT_EQ(Panel(kind), nullptr);
  }

};

// ---- durations ----

struct Duration {
  // One row of the table: level points at the static upgrade level to change, setLevel is the
  // value it gets, and both ends of the range in seconds can be drawn.
  core::TypeItems kind;
  int* level;
  int setLevel;
  int minSeconds, maxSeconds;
};

TEST_F(PowerUps, DurationsAreWholeSecondsOfTheUpgradeLevelsRangeCountedInPhysicsSteps) {
  // In the first five rows the range starts at 5 + 3 * level and is five seconds long: level 4
  // gives 17 to 22, level 10 gives 35 to 40. The hoverboard has a range of its own, 40 to 42 at
  // level 10.
  const std::vector<Duration> table = {
      {core::TypeItems::sneaker, &core::Modules::levelUpgradePower, 0, 5, 10},
      {core::TypeItems::magnet, &core::Modules::levelUpgradeMagnet, 4, 17, 22},
      {core::TypeItems::jetpack, &core::Modules::levelUpgradeRocket, 10, 35, 40},
      {core::TypeItems::xpoint, &core::Modules::levelUpgradeXPoint, 2, 11, 16},
      {core::TypeItems::hoverbike, &core::Modules::levelUpgradeCable, 0, 5, 10},
      {core::TypeItems::hoverboard, &core::Modules::levelUpgradeSkis, 10, 40, 42},
  };
  for (const Duration& d : table) {
    *d.level = d.setLevel;
    // The pointer is taken once and read through the whole loop, because a renewal keeps the panel
    // that is already on show.
    core::PanelShowUseItem* panel = core::PanelShowUseItem::SetPanelShowItem(d.kind, nullptr);
    ASSERT_NE(panel, nullptr);
    std::set<int> seconds;
    // Enough draws to meet both ends and all between. If six values are equally likely, the chance
    // of missing one in 400 draws is far below one in a billion.
    for (int i = 0; i < 400; ++i) {
      core::PanelShowUseItem::SetPanelShowItem(d.kind, nullptr);  // a renewal draws afresh
      ASSERT_EQ(panel->totalTime % kStepsPerSecond, 0) << "whole seconds";
      ASSERT_EQ(panel->runTimeCool, 0);
      // The division loses nothing, as the remainder was just checked to be 0.
      seconds.insert(panel->totalTime / kStepsPerSecond);
    }
    EXPECT_EQ(*seconds.begin(), d.minSeconds) << static_cast<int>(d.kind);
    // The set is sorted, so its first and last elements are the shortest and longest draw. With
    // its size they prove there is no gap: 17 to 22 must give 6 values.
    EXPECT_EQ(*seconds.rbegin(), d.maxSeconds) << static_cast<int>(d.kind);
    EXPECT_EQ(static_cast<int>(seconds.size()), d.maxSeconds - d.minSeconds + 1) << "every whole second between";
    *d.level = 0;
  }
}

TEST_F(PowerUps, AMagnetCountsOnlyWhileRunningOnFootAndEndsWithItsTimer) {
  core::Modules::levelUpgradeMagnet = 4;
  Pick(core::TypeItems::magnet);
  ASSERT_TRUE(core::Modules::useMagnet);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
  core::PanelShowUseItem* magnet = Panel(core::TypeItems::magnet);
  ASSERT_NE(magnet, nullptr);
  // The length is drawn at random, so the test reads it and works out its later steps from it.
  const int total = magnet->totalTime;
  EXPECT_GE(total, 17 * kStepsPerSecond);
  EXPECT_LE(total, 22 * kStepsPerSecond);
  Tick(10);
  EXPECT_EQ(magnet->runTimeCool, 10);
  // During a flight (here only its flag: the runner stays on the road) the magnet's timer stands still.
  core::Modules::useRocket = true;
  Tick(10);
  EXPECT_EQ(magnet->runTimeCool, 10);
  core::Modules::useRocket = false;
  // Pausing is the second way to hold the count; it must still be 10 when play resumes.
  core::Modules::statusGame = core::StatusGame::pause;
  Tick(10);
  EXPECT_EQ(magnet->runTimeCool, 10) << "nor outside play";
  core::Modules::statusGame = core::StatusGame::play;
  // The count stands at 10, so this brings it to one below the total: with 17 s, 850 steps in all,
  // 839 more make 849.
  Tick(total - 10 - 1);
  EXPECT_TRUE(core::Modules::useMagnet) << "one step before its end";
  Tick(2 + 15 + 2);  // the last count, the close, 0.3 s of closing
  EXPECT_FALSE(core::Modules::useMagnet);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  EXPECT_EQ(Panel(core::TypeItems::magnet), nullptr);
}

TEST_F(PowerUps, FlightTimersCountDuringTheirFlightAndGameOverDropsPanelsWithoutEndingPowerUps) {
  // The panel is made directly, without the pick that would start a flight, so the flag set below
  // is the one thing that lets it count.
  core::PanelShowUseItem* jet = core::PanelShowUseItem::SetPanelShowItem(core::TypeItems::jetpack, nullptr);
  ASSERT_NE(jet, nullptr);
  core::Modules::useRocket = true;
  Tick(5);
  EXPECT_EQ(jet->runTimeCool, 5);
  core::Modules::useRocket = false;
  Pick(core::TypeItems::sneaker);
  core::Modules::statusGame = core::StatusGame::over;
  // Two steps are far less than the 15 of a close, so game over has to drop the panels at once and
  // not by closing them.
  Tick(2);
  EXPECT_TRUE(Panels().empty());
  EXPECT_TRUE(core::Modules::usePower) << "the game reset clears the flags, not the panels";
}

// ---- slots ----

struct SlotCase {
  // What is owned when the timers start, and the slots that three new timers must then get in
  // order.
  int headStarts, boosters;
  std::vector<int> slots;  // of three timers in a row
};

TEST_F(PowerUps, NewTimersTakeTheRightColumnWhileHeadStartsOrBoostersAreOwned) {
  // Even slots form the left column and odd ones the right. With nothing owned the timers fill
  // both sides, 0, 1, 2; with a head start or a booster in stock they skip the even slots.
  const std::vector<SlotCase> table = {
      {0, 0, {0, 1, 2}},
      {3, 0, {1, 3, 5}},
      {0, 2, {1, 3, 5}},
  };
  for (const SlotCase& c : table) {
    // Each case needs empty columns. The Tick lets the destroyed panels go before new timers look
    // for a slot.
    for (core::PanelShowUseItem* p : Panels()) e.Destroy(&p->GetObject());
    Tick();
    core::Modules::totalHeadStart = c.headStarts;
    core::Modules::totalScoreBooster = c.boosters;
    const core::TypeItems kinds[] = {core::TypeItems::sneaker, core::TypeItems::magnet, core::TypeItems::xpoint};
    for (size_t i = 0; i < 3; ++i) {
      core::PanelShowUseItem* p = core::PanelShowUseItem::SetPanelShowItem(kinds[i], nullptr);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->numberSlot, c.slots[i]) << c.headStarts << "/" << c.boosters << " timer " << i;
      // The expected x is the panel's centre: 240 - 5 - 230 / 2 = 120, negative on the left. The
      // row is the slot halved without remainder, so slot 5 lies at x 120 and y 2 * 60 = 120.
      const platform::engine::Vector3 at = p->GetObject().LocalPosition();
      // Against the edges of the 480-wide screen: 5 px in from each, panels 230 wide.
      EXPECT_FLOAT_EQ(at.x, c.slots[i] % 2 == 0 ? -120.0f : 120.0f);
      EXPECT_FLOAT_EQ(at.y, static_cast<float>(c.slots[i] / 2) * 60.0f);
    }
  }
}

TEST_F(PowerUps, AnEndedTimerLetsThoseAboveItInItsColumnMoveDownARow) {
  // The column is chosen when a timer starts. Changing the stock between the picks puts the board
  // on the left and the rest on the right, and the board stays there afterwards.
  core::Modules::totalHeadStart = 0;
  core::PanelShowUseItem::SetPanelShowItem(core::TypeItems::hoverboard, nullptr);  // slot 0 (left)
  core::Modules::totalHeadStart = 2;
  Pick(core::TypeItems::sneaker);  // 1
  Pick(core::TypeItems::magnet);   // 3
  Pick(core::TypeItems::xpoint);   // 5
  ASSERT_EQ(SlotOf(core::TypeItems::hoverboard), 0);
  ASSERT_EQ(SlotOf(core::TypeItems::sneaker), 1);
  ASSERT_EQ(SlotOf(core::TypeItems::magnet), 3);
  ASSERT_EQ(SlotOf(core::TypeItems::xpoint), 5);
  Tick(5);
  EndTimer(core::TypeItems::sneaker);
  EXPECT_FALSE(core::Modules::usePower);
  // Slot numbers drop by 2, one row within the same column: 3 becomes 1 and 5 becomes 3.
  EXPECT_EQ(SlotOf(core::TypeItems::magnet), 1);
  EXPECT_EQ(SlotOf(core::TypeItems::xpoint), 3);
  EXPECT_EQ(SlotOf(core::TypeItems::hoverboard), 0) << "the other column does not move";
  // The slot number changes before the panel has finished moving, so positions are checked only
  // after another 0.6 s.
  Tick(30);  // settled into the new rows
  EXPECT_FLOAT_EQ(Panel(core::TypeItems::magnet)->GetObject().LocalPosition().y, 0);
  EXPECT_FLOAT_EQ(Panel(core::TypeItems::xpoint)->GetObject().LocalPosition().y, 60);
  // Slots 1 and 3 are taken by the two that moved down, and head starts are still owned, so 5
  // comes next.
  Pick(core::TypeItems::sneaker);
  EXPECT_EQ(SlotOf(core::TypeItems::sneaker), 5) << "the first free odd slot";
}

// ---- renewal ----

TEST_F(PowerUps, TakingThePowerUpAgainRestartsItsTimerEvenWhileItCloses) {
  Pick(core::TypeItems::sneaker);
  core::PanelShowUseItem* panel = Panel(core::TypeItems::sneaker);
  ASSERT_NE(panel, nullptr);
  Tick(100);
  EXPECT_EQ(panel->runTimeCool, 100);
  // A renewal works on the panel in place: same pointer, count back to 0, and no second panel
  // beside it.
  Pick(core::TypeItems::sneaker);
  EXPECT_EQ(Panel(core::TypeItems::sneaker), panel) << "the same panel";
  EXPECT_EQ(panel->runTimeCool, 0);
  EXPECT_EQ(Panels().size(), 1u);
  // This close would switch usePower off when done. The pick three steps later has to cancel it,
  // not just reset the count.
  panel->RemovePanel(true);
  Tick(3);  // closing
  ASSERT_TRUE(panel->closing);
  Pick(core::TypeItems::sneaker);
  // 30 steps reach well past the point where the cancelled close would have finished.
  Tick(30);
  EXPECT_TRUE(core::Modules::usePower) << "renewed while closing: the power-up goes on";
  EXPECT_EQ(Panel(core::TypeItems::sneaker), panel);
  // The shortest draw is 5 s, 250 steps; less the 30 just run that leaves 220, above the 200 asked
  // for. A timer that had kept its old count of over 100 could fall short.
  EXPECT_GT(panel->totalTime - panel->runTimeCool, 4 * kStepsPerSecond);
}

// ---- the multiplier ----

TEST_F(PowerUps, TheMultiplierDoublesOnceAndIsUndoneByWhatItAdded) {
  // The values run 1, 2, 3, 2: the item adds 1, the booster adds 1, and the end takes back the
  // item's 1. Halving 3 at the end would not give 2.
  ASSERT_EQ(core::Modules::xPointPlayer, 1);
  Pick(core::TypeItems::xpoint);
  EXPECT_EQ(core::Modules::xPointPlayer, 2);
  // The multiplier itself changes with the pick, but its text follows later, so the text needs
  // these 20 steps.
  Tick(20);
  EXPECT_EQ(xpointText->GetText(), "x2") << "after 0.3 s";
  Pick(core::TypeItems::xpoint);
  EXPECT_EQ(core::Modules::xPointPlayer, 2) << "a second one only restarts the timer";
  EXPECT_EQ(Panel(core::TypeItems::xpoint)->runTimeCool, 0);
  // With useBuy true the booster acts on the running multiplier; without it the pick only adds to
  // the stock.
  Pick(core::TypeItems::scoreBooster, true);  // the in-run button
  EXPECT_EQ(core::Modules::xPointPlayer, 3);
  EndTimer(core::TypeItems::xpoint);
  EXPECT_EQ(core::Modules::xPointPlayer, 2) << "the booster's +1 stays";
  EXPECT_EQ(xpointText->GetText(), "x2");
  EXPECT_FALSE(core::Modules::useXPoint);
  // The item's addition has already been taken back, so a second removal must not lower the
  // booster's share.
  hero->RemoveXPointItem();
  EXPECT_EQ(core::Modules::xPointPlayer, 2) << "nothing to undo twice";
}

TEST_F(PowerUps, TwoMultipliersInARowDoubleOnceAndTheEndReturnsToOne) {
  Pick(core::TypeItems::xpoint);
  Tick(20);
  ASSERT_EQ(core::Modules::xPointPlayer, 2);
  // Kept for the failure message alone: the second draw may by chance equal the first, so the test
  // does not ask for a different one.
  const int firstDraw = Panel(core::TypeItems::xpoint)->totalTime;
  Pick(core::TypeItems::xpoint);
  Tick(20);
  EXPECT_EQ(core::Modules::xPointPlayer, 2) << "not 4";
  EXPECT_EQ(xpointText->GetText(), "x2");
  EXPECT_EQ(Panels().size(), 1u) << "one timer, restarted";
  // Counts from the second pick; a timer that had not restarted would stand at 40.
  EXPECT_EQ(Panel(core::TypeItems::xpoint)->runTimeCool, 20);
  EXPECT_GE(Panel(core::TypeItems::xpoint)->totalTime, 5 * kStepsPerSecond) << "drawn afresh (first " << firstDraw << ")";
  EndTimer(core::TypeItems::xpoint);
  EXPECT_EQ(core::Modules::xPointPlayer, 1);
  EXPECT_EQ(xpointText->GetText(), "x1");
}

TEST_F(PowerUps, StockItemsAddToTheirCappedTotals) {
  // One below its cap, so the first pick fills the stock and the second must add nothing. Head
  // starts begin at the cap, and boosters at 0 show plain adding.
  core::Modules::totalSkis = core::Modules::maxHoverboard - 1;
  core::Modules::totalHeadStart = core::Modules::maxHeadstart;
  core::Modules::totalScoreBooster = 0;
  for (int i = 0; i < 2; ++i) {
    Pick(core::TypeItems::hoverboard);
    Pick(core::TypeItems::headStart);
    Pick(core::TypeItems::scoreBooster);
  }
  EXPECT_EQ(core::Modules::totalSkis, core::Modules::maxHoverboard);
  EXPECT_EQ(core::Modules::totalHeadStart, core::Modules::maxHeadstart);
  EXPECT_EQ(core::Modules::totalScoreBooster, 2);
  EXPECT_FALSE(core::Modules::useSkis) << "a board on the road does not start a ride";
  EXPECT_EQ(core::Modules::xPointPlayer, 1) << "a booster on the road is only stock";
}

// ---- flights ----

TEST_F(PowerUps, JetpackAndHoverbikeExcludeEachOtherAndSpeedUpTheRoad) {
  // Taking off changes several things together: the flag, the run animation, the road's speed, the
  // width of the collision volume and the enemy's distance.
  Pick(core::TypeItems::jetpack);
  EXPECT_TRUE(core::Modules::useRocket);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocket);
  EXPECT_FLOAT_EQ(core::Modules::speedAddMoreUse, 2.0f);
  EXPECT_FLOAT_EQ(volume->LocalScale().x, 2 * hero->originScaleX) << "a wider volume in the air";
  EXPECT_EQ(core::Modules::distanceEnemy, 2);
  Tick(10);
  ASSERT_NE(Panel(core::TypeItems::jetpack), nullptr);
  // The jetpack's flight has to be undone before the hoverbike's begins: the speed stays at 2,
  // where stacked factors would give 4.
  Pick(core::TypeItems::hoverbike);
  EXPECT_FALSE(core::Modules::useRocket);
  EXPECT_TRUE(core::Modules::useCable);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runCable);
  EXPECT_FLOAT_EQ(core::Modules::speedAddMoreUse, 2.0f);
  // The jetpack's panel needs time to close, and its end must not reach the flight that replaced
  // it.
  Tick(20);
  EXPECT_EQ(Panel(core::TypeItems::jetpack), nullptr) << "the jetpack's timer went";
  EXPECT_NE(Panel(core::TypeItems::hoverbike), nullptr);
  EXPECT_TRUE(core::Modules::useCable) << "the jetpack panel's end ends nothing";
  // With no other flight to follow, speed and volume width return to their starting values.
  hero->RemoveCableItem(true);
  EXPECT_FLOAT_EQ(core::Modules::speedAddMoreUse, 1.0f);
  EXPECT_FLOAT_EQ(volume->LocalScale().x, hero->originScaleX);
}

TEST_F(PowerUps, ATrampolineEndsAFlightAndEitherFlightEndsATrampolineJump) {
  Pick(core::TypeItems::trampoline);
  EXPECT_TRUE(core::Modules::useJumper);
  EXPECT_FLOAT_EQ(core::Modules::speedAddMoreUse, 1.5f);
  EXPECT_TRUE(Panels().empty()) << "no timer";
  // The factor goes from 1.5 to 2, not to 3: the flight sets its own speed in place of the
  // trampoline's.
  Pick(core::TypeItems::jetpack);
  EXPECT_FALSE(core::Modules::useJumper);
  EXPECT_TRUE(core::Modules::useRocket);
  EXPECT_FLOAT_EQ(core::Modules::speedAddMoreUse, 2.0f);
  Pick(core::TypeItems::trampoline);
  EXPECT_TRUE(core::Modules::useJumper);
  EXPECT_FALSE(core::Modules::useRocket);
  EXPECT_FLOAT_EQ(core::Modules::speedAddMoreUse, 1.0f) << "the flight's end takes the trampoline's speed-up with it";
  Tick(20);
  EXPECT_EQ(Panel(core::TypeItems::jetpack), nullptr);
  // Ends the jump by hand, so the hoverbike below starts without one and the trampoline then has a
  // flight to end.
  hero->RemoveJumperItem(false);
  Pick(core::TypeItems::hoverbike);
  Pick(core::TypeItems::trampoline);
  EXPECT_FALSE(core::Modules::useCable);
  Pick(core::TypeItems::hoverbike);
  EXPECT_FALSE(core::Modules::useJumper);
}

TEST_F(PowerUps, AFlightTakesTheRunnerToTheItemsLane) {
  // Positions beyond the outer lanes are held to -1 and 1. This is not rounding to the nearest
  // lane centre: 1.5 is closer to 0 than to 5 and still gives lane 1, while -1.4 stays in lane 0.
  const std::vector<std::pair<float, int>> table = {{-5, -1}, {-1.4f, 0}, {1.5f, 1}, {0, 0}, {5, 1}};
  for (const auto& [x, lane] : table) {
    hero->SetLaneFollowItem(x);
    // Old and new lane must agree, so that no lane change is left under way; the position is
    // checked without a Tick because the runner is moved at once.
    EXPECT_EQ(hero->numberLaneOld, lane) << x;
    EXPECT_EQ(hero->numberLaneNew, lane) << x;
    EXPECT_FLOAT_EQ(root->Position().x, 5.0f * static_cast<float>(lane)) << x;
  }
}

// ---- the hoverboard from stock ----

TEST_F(PowerUps, UseSkisTakesABoardFromStockAndSavesTheStock) {
  // One call from 3 boards must show 2 in three places: the static total, the saved string and the
  // panel's number text.
  core::Modules::totalSkis = 3;
  hero->UseSkis();
  EXPECT_TRUE(core::Modules::useSkis);
  EXPECT_EQ(core::Modules::totalSkis, 2);
  EXPECT_EQ(store->GetString("SaveSkis"), "2");
  core::PanelShowUseItem* panel = Panel(core::TypeItems::hoverboard);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetObject().FindChild("Number")->GetComponent<platform::ui::Text>()->GetText(), "2");
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
  // A ride is already on, so this call must neither start another nor spend a board.
  hero->UseSkis();
  EXPECT_EQ(core::Modules::totalSkis, 2) << "one board at a time";
  EndTimer(core::TypeItems::hoverboard);
  EXPECT_FALSE(core::Modules::useSkis);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

TEST_F(PowerUps, UseSkisDoesNothingWithoutStockOutsidePlayOrInFlight) {
  // One obstacle at a time: no stock, not in play, a flight, the bonus. Each is lifted before the
  // next, so a refusal can be laid to the one that is set.
  core::Modules::totalSkis = 0;
  hero->UseSkis();
  EXPECT_FALSE(core::Modules::useSkis);
  core::Modules::totalSkis = 2;
  core::Modules::statusGame = core::StatusGame::menu;
  hero->UseSkis();
  EXPECT_FALSE(core::Modules::useSkis);
  core::Modules::statusGame = core::StatusGame::play;
  core::Modules::useCable = true;
  hero->UseSkis();
  EXPECT_FALSE(core::Modules::useSkis);
  core::Modules::useCable = false;
  core::Modules::useBonus = true;
  hero->UseSkis();
  EXPECT_FALSE(core::Modules::useSkis);
  core::Modules::useBonus = false;
  // None of the three refusals with boards in stock spent one.
  EXPECT_EQ(core::Modules::totalSkis, 2);
}

// Adds the guide's panel, text and icon, with the guide switched on. Tests set stepGuide
// themselves and then call UseSkis, the call that moves the guide from step 4 to 5.
class GuideBoard : public PowerUps {
 public:
  void SetUp() override {
    PowerUps::SetUp();
    panel = e.CreateObject("PanelGameGuide");
    text = e.CreateObject("TextGuide", panel)->AddComponent<platform::ui::Text>();
    icon = e.CreateObject("IconItemBuy", panel);
    // Hidden at first, so that finding it active later shows the guide turned it on.
    icon->SetActive(false);
    core::Modules::panelGameGuide = panel;
    core::Modules::gameGuide = "YES";
    // The same index that the tests pass to AllLanguages::Pick when they work out the expected
    // text.
    core::Modules::indexLanguage = 2;
    core::Modules::allowUseHoverbike = false;  // the guide's run forbids the head start
  }
  platform::engine::Object* panel = nullptr;
  platform::ui::Text* text = nullptr;
  platform::engine::Object* icon = nullptr;
};

TEST_F(GuideBoard, BeforeItsStepTheDoubleTapStartsNoBoard) {
  // The board's step is 4. One step earlier the call must change neither the guide nor the stock,
  // although there are boards to ride.
  core::Modules::stepGuide = 3;
  hero->UseSkis();
  EXPECT_FALSE(core::Modules::useSkis);
  EXPECT_EQ(core::Modules::stepGuide, 3);
  EXPECT_EQ(core::Modules::totalSkis, 5);
}

TEST_F(GuideBoard, WithHeadStartsTheGuideGoesOnToTheHeadStartButton) {
  core::Modules::stepGuide = 4;
  // With head starts in stock there is one more thing to teach: the board starts, but the guide
  // stays on and opens the head start, which SetUp had locked.
  core::Modules::totalHeadStart = 2;
  hero->UseSkis();
  EXPECT_EQ(core::Modules::stepGuide, 5);
  EXPECT_TRUE(core::Modules::useSkis);
  EXPECT_EQ(core::Modules::totalSkis, 4);
  EXPECT_EQ(text->GetText(), meta::AllLanguages::Pick(meta::AllLanguages::playUseHoverbike, 2));
  EXPECT_TRUE(icon->ActiveSelf());
  EXPECT_TRUE(core::Modules::allowUseHoverbike);
  EXPECT_EQ(core::Modules::gameGuide, "YES");
  // 1.2 s, longer than the 1 s after which an ended guide hides its panel; here it has to stay.
  Tick(60);
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(GuideBoard, WithoutHeadStartsTheGuideEndsAndIsSaved) {
  core::Modules::stepGuide = 4;
  core::Modules::totalHeadStart = 0;
  hero->UseSkis();
  EXPECT_EQ(core::Modules::stepGuide, 5);
  EXPECT_TRUE(core::Modules::useSkis);
  EXPECT_EQ(text->GetText(), meta::AllLanguages::Pick(meta::AllLanguages::playBeginMove, 2));
  // The flag and its saved copy change within the call itself; only the panel is hidden later.
  EXPECT_EQ(core::Modules::gameGuide, "NO");
  EXPECT_EQ(store->GetString("SaveGameGuide"), "NO");
  EXPECT_FALSE(icon->ActiveSelf());
  // 45 steps are 0.9 s, just before the panel goes; ten more make 1.1 s, just after.
  Tick(45);
  EXPECT_TRUE(panel->ActiveSelf());
  Tick(10);
  EXPECT_FALSE(panel->ActiveSelf()) << "the guide's panel goes after 1 s";
}

// ---- the ceiling probe ----

TEST_F(PowerUps, ARoofAboveTheRunnerLocksTheHeadStartAndOpenSkyAllowsIt) {
  // Starts from the opposite of what is expected, so that a probe which did nothing would fail the
  // check.
  core::Modules::allowUseHoverbike = false;
  hero->CheckCeintBlock();
  EXPECT_TRUE(core::Modules::allowUseHoverbike) << "nothing above";
  platform::engine::Object* roof = MakeBox(e, "Roof", {0, 6, 0}, {16, 1, 40}, "ZOD-Barrier", false);
  hero->CheckCeintBlock();
  EXPECT_FALSE(core::Modules::allowUseHoverbike);
  // Tried with the flag at true and then at false: a box on this layer must neither lock the head
  // start nor allow it.
  roof->SetLayer(platform::engine::Layers::NameToLayer("Default"));
  core::Modules::allowUseHoverbike = true;
  hero->CheckCeintBlock();
  EXPECT_TRUE(core::Modules::allowUseHoverbike) << "the Default layer changes nothing";
  core::Modules::allowUseHoverbike = false;
  hero->CheckCeintBlock();
  EXPECT_FALSE(core::Modules::allowUseHoverbike);
  e.Destroy(roof);
  // The destroyed roof has to be gone before the next probe, or it and not the guide could keep
  // the flag false.
  Tick();
  core::Modules::gameGuide = "YES";
  hero->CheckCeintBlock();
  EXPECT_FALSE(core::Modules::allowUseHoverbike) << "not during the guide";
  core::Modules::gameGuide = "NO";
  // No direct call here: 30 steps are 0.6 s, long enough for one of the runner's own probes.
  Tick(30);
  EXPECT_TRUE(core::Modules::allowUseHoverbike) << "the runner probes every 0.5 s";
}

TEST_F(PowerUps, EndingATimerThatIsNotOnShowEndsItsPowerUpAtOnce) {
  // Without a container no panel can be made, so no timer could end these power-ups;
  // RemoveProgress has to do it directly.
  core::Modules::containMesItems = nullptr;  // a screen without the timer panels
  core::Modules::totalSkis = 2;
  hero->UseSkis();
  ASSERT_TRUE(core::Modules::useSkis);
  Pick(core::TypeItems::xpoint);
  ASSERT_EQ(core::Modules::xPointPlayer, 2);
  hero->RemoveProgress(core::TypeItems::hoverboard);
  hero->RemoveProgress(core::TypeItems::xpoint);
  EXPECT_FALSE(core::Modules::useSkis);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  EXPECT_EQ(core::Modules::xPointPlayer, 1);
  // The second call finds nothing to undo; taking 1 off again would give 0.
  hero->RemoveProgress(core::TypeItems::xpoint);
  EXPECT_EQ(core::Modules::xPointPlayer, 1) << "undone once";
}

// ---- the panel pool ----

size_t ChildrenOf(const platform::engine::Object* o) {
  // Counts hidden children too, unlike Panels(), so a change means a panel was made or destroyed
  // and not merely shown or hidden.
  size_t n = 0;
  for (size_t i = 0; i < o->ChildCount(); ++i) n += o->Child(i)->IsDestroyed() ? 0 : 1;
  return n;
}

TEST_F(PowerUps, TimersComeFromAPoolBuiltOnceAndAreHiddenNotDestroyed) {
  core::PanelShowUseItem::BuildPool();
  const size_t pool = ChildrenOf(container);
  ASSERT_EQ(pool, 2u * core::PanelShowUseItem::kPoolPerColumn);
  EXPECT_TRUE(Panels().empty()) << "the pool waits hidden";
  // A second call must find the first pool and add nothing.
  core::PanelShowUseItem::BuildPool();
  EXPECT_EQ(ChildrenOf(container), pool) << "built once";
  // Each of the three rounds spends a board, so the stock must not run out on the way.
  core::Modules::totalSkis = 9;
  const core::TypeItems kinds[] = {core::TypeItems::sneaker, core::TypeItems::magnet, core::TypeItems::xpoint, core::TypeItems::hoverboard};
  for (int round = 0; round < 3; ++round) {
    // Every timer at once, in the left and right columns by turns.
    core::Modules::totalHeadStart = round % 2;
    for (core::TypeItems kind : kinds) {
      // Picking a hoverboard only adds to the stock; the ride, and with it the timer, starts
      // through UseSkis.
      if (kind == core::TypeItems::hoverboard) hero->UseSkis();
      else Pick(kind);
    }
    ASSERT_EQ(Panels().size(), 4u) << "round " << round;
    for (core::TypeItems kind : kinds) EndTimer(kind);
    EXPECT_EQ(ChildrenOf(container), pool) << "round " << round << ": nothing made, nothing destroyed";
  }
  EXPECT_FALSE(core::Modules::usePower || core::Modules::useMagnet || core::Modules::useXPoint || core::Modules::useSkis);
}

TEST_F(PowerUps, AReusedPanelStartsCleanAndGameOverOrTheResetHidesPanelsWithoutEndingPowerUps) {
  Pick(core::TypeItems::magnet);
  core::PanelShowUseItem* magnet = Panel(core::TypeItems::magnet);
  ASSERT_NE(magnet, nullptr);
  Tick(40);
  // Leaves the panel in the state that is hardest to reuse: 40 steps counted, a close under way
  // and its power-up not to be ended.
  magnet->RemovePanel(false);  // closing, and told not to end the power-up
  Tick(3);
  ASSERT_TRUE(magnet->closing);

  // A way of hiding the panels, with the name shown when a check fails.
  struct Hide {
    const char* how;
    void (*hide)();
  };
  const Hide table[] = {
      {"game over", [] { core::Modules::statusGame = core::StatusGame::over; }},
      {"the game reset", [] { core::PanelShowUseItem::HideAll(); }},
  };
  for (const Hide& h : table) {
    Pick(core::TypeItems::sneaker);
    ASSERT_FALSE(Panels().empty()) << h.how;
    h.hide();
    Tick(20);  // past the 0.3 s of a close that was under way
    core::Modules::statusGame = core::StatusGame::play;
    EXPECT_TRUE(Panels().empty()) << h.how;
    EXPECT_TRUE(core::Modules::usePower) << h.how << ": the power-up is not ended through a hidden panel";
    EXPECT_EQ(ChildrenOf(container), 2u * core::PanelShowUseItem::kPoolPerColumn) << h.how;
    // Cleared by hand, so that in the next case a true flag can only come from that case's own
    // pick.
    core::Modules::usePower = false;
  }
  // The panel that was closing comes back for the next timer of its column as new.
  Pick(core::TypeItems::xpoint);
  core::PanelShowUseItem* next = Panel(core::TypeItems::xpoint);
  ASSERT_NE(next, nullptr);
  // Closing, the order not to end the power-up, and the count of 40 must all be gone, with the
  // progress bar full again.
  EXPECT_FALSE(next->closing);
  EXPECT_TRUE(next->handleContent);
  EXPECT_EQ(next->runTimeCool, 0);
  ASSERT_NE(next->imgProgressBar, nullptr);
  EXPECT_FLOAT_EQ(next->imgProgressBar->FillAmount(), 1);
  // Twice the length of a close, so a leftover one would have finished and taken the new timer
  // with it.
  Tick(30);
  EXPECT_NE(Panel(core::TypeItems::xpoint), nullptr) << "no close left over from its last use";
  EndTimer(core::TypeItems::xpoint);
  EXPECT_FALSE(core::Modules::useXPoint) << "and it ends its own power-up";
}

TEST_F(PowerUps, APanelDestroyedOutsideThePoolIsReplaced) {
  core::PanelShowUseItem::BuildPool();
  // Takes the whole hidden pool away, so the next pick finds nothing to reuse and must make a
  // panel.
  for (size_t i = 0; i < container->ChildCount(); ++i) e.Destroy(container->Child(i));
  Tick();
  ASSERT_EQ(ChildrenOf(container), 0u);
  Pick(core::TypeItems::sneaker);
  EXPECT_NE(Panel(core::TypeItems::sneaker), nullptr) << "the timer still shows";
  core::Modules::containMesItems = nullptr;
  EXPECT_EQ(core::PanelShowUseItem::SetPanelShowItem(core::TypeItems::magnet, nullptr), nullptr) << "no container: no panel";
  // Neither call has a result to check; they are here to run with a null container.
  core::PanelShowUseItem::BuildPool();
  core::PanelShowUseItem::HideAll();  // nor a fault
}

TEST_F(PowerUps, EachTimerShowsTheIconOfItsKind) {
  // The catalogue holds plain pointers, so this vector owns the sprites and has to live as long as
  // the catalogue is used.
  std::vector<std::shared_ptr<platform::render::Sprite>> icons;
  core::Modules::listIconItem.clear();
  for (int i = 0; i < 6; ++i) {
    icons.push_back(std::make_shared<platform::render::Sprite>());
    core::Modules::listIconItem.push_back(icons.back().get());
  }
  struct IconCase {
    core::TypeItems kind;
    size_t icon;
  };
  const IconCase table[] = {{core::TypeItems::hoverboard, 0}, {core::TypeItems::sneaker, 1}, {core::TypeItems::magnet, 2},
                            {core::TypeItems::xpoint, 4}};
  core::Modules::totalSkis = 3;
  for (const IconCase& c : table) {
    if (c.kind == core::TypeItems::hoverboard) hero->UseSkis();
    else Pick(c.kind);
    core::PanelShowUseItem* panel = Panel(c.kind);
    ASSERT_NE(panel, nullptr) << static_cast<int>(c.kind);
    const auto* image = panel->GetObject().FindChild("Icon")->GetComponent<platform::ui::Image>();
    EXPECT_EQ(image->GetSprite().get(), icons[c.icon].get()) << static_cast<int>(c.kind);
  }
  // A catalogue too short for a kind shows no icon rather than another kind's.
  core::Modules::listIconItem.resize(3);
  Pick(core::TypeItems::hoverbike);
  ASSERT_NE(Panel(core::TypeItems::hoverbike), nullptr);
  EXPECT_EQ(Panel(core::TypeItems::hoverbike)->GetObject().FindChild("Icon")->GetComponent<platform::ui::Image>()->GetSprite(), nullptr);
  // Emptied before the sprites are freed at the end of the test, so that no dangling pointers stay
  // in the static list.
  core::Modules::listIconItem.clear();
}

TEST_F(PowerUps, TheRecordFillsTheIconCatalogueOnePictureAKindWhenItWakes) {
  // Starts empty, so the six entries must come from the component waking during the Tick.
  core::Modules::listIconItem.clear();
  e.CreateObject("Record")->AddComponent<core::Modules>();
  Tick();
  ASSERT_EQ(core::Modules::listIconItem.size(), 6u);
  // A set drops repeats: six names are left only if no two icons share one.
  std::set<std::string> names;
  for (const platform::render::Sprite* icon : core::Modules::listIconItem) {
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->Texture(), nullptr);
    EXPECT_GT(icon->Texture()->Width(), 0);
    names.insert(icon->name);
  }
  EXPECT_EQ(names.size(), 6u) << "one picture for each kind";
}

// ---- continuation ----

TEST_F(PowerUps, ResetItemUseUndoesTheMultiplier) {
  Pick(core::TypeItems::xpoint);
  ASSERT_EQ(core::Modules::xPointPlayer, 2);
  // Goes past the timer panel: the multiplier and its text are both back at 1 without a Tick.
  hero->ResetItemUse();
  EXPECT_EQ(core::Modules::xPointPlayer, 1);
  EXPECT_EQ(xpointText->GetText(), "x1");
}

}  // namespace
}  // namespace runner::test
