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

namespace herotest {
namespace {

constexpr int kStepsPerSecond = 50;

class PowerUps : public PowerUpScene {
 public:
  std::vector<PanelShowUseItem*> Panels() const {
    std::vector<PanelShowUseItem*> out;
    for (size_t i = 0; i < container->ChildCount(); ++i) {
      engine::Object* child = container->Child(i);
      if (child->IsDestroyed() || !child->ActiveSelf()) continue;  // hidden: waiting in the pool
      if (auto* p = child->GetComponent<PanelShowUseItem>()) out.push_back(p);
    }
    return out;
  }
  int SlotOf(TypeItems kind) const {
    PanelShowUseItem* p = Panel(kind);
    return p ? p->numberSlot : -1;
  }
  // Holds the runner on the road while the power-up's own flight is not what a test looks at.
  void Pick(TypeItems kind, bool useBuy = false) { hero->RunFunctionItem(kind, root->Position().x, useBuy); }
  // Runs a panel to its end and past its closing.
  void EndTimer(TypeItems kind) {
    PanelShowUseItem* p = Panel(kind);
    ASSERT_NE(p, nullptr);
    p->RemovePanel(true);
    Tick(20);  // the close takes 0.3 s
    EXPECT_EQ(Panel(kind), nullptr);
  }

};

// ---- durations ----

struct Duration {
  TypeItems kind;
  int* level;
  int setLevel;
  int minSeconds, maxSeconds;
};

TEST_F(PowerUps, DurationsAreWholeSecondsOfTheUpgradeLevelsRangeCountedInPhysicsSteps) {
  const std::vector<Duration> table = {
      {TypeItems::sneaker, &Modules::levelUpgradePower, 0, 5, 10},
      {TypeItems::magnet, &Modules::levelUpgradeMagnet, 4, 17, 22},
      {TypeItems::jetpack, &Modules::levelUpgradeRocket, 10, 35, 40},
      {TypeItems::xpoint, &Modules::levelUpgradeXPoint, 2, 11, 16},
      {TypeItems::hoverbike, &Modules::levelUpgradeCable, 0, 5, 10},
      {TypeItems::hoverboard, &Modules::levelUpgradeSkis, 10, 40, 42},
  };
  for (const Duration& d : table) {
    *d.level = d.setLevel;
    PanelShowUseItem* panel = PanelShowUseItem::SetPanelShowItem(d.kind, nullptr);
    ASSERT_NE(panel, nullptr);
    std::set<int> seconds;
    for (int i = 0; i < 400; ++i) {
      PanelShowUseItem::SetPanelShowItem(d.kind, nullptr);  // a renewal draws afresh
      ASSERT_EQ(panel->totalTime % kStepsPerSecond, 0) << "whole seconds";
      ASSERT_EQ(panel->runTimeCool, 0);
      seconds.insert(panel->totalTime / kStepsPerSecond);
    }
    EXPECT_EQ(*seconds.begin(), d.minSeconds) << static_cast<int>(d.kind);
    EXPECT_EQ(*seconds.rbegin(), d.maxSeconds) << static_cast<int>(d.kind);
    EXPECT_EQ(static_cast<int>(seconds.size()), d.maxSeconds - d.minSeconds + 1) << "every whole second between";
    *d.level = 0;
  }
}

TEST_F(PowerUps, AMagnetCountsOnlyWhileRunningOnFootAndEndsWithItsTimer) {
  Modules::levelUpgradeMagnet = 4;
  Pick(TypeItems::magnet);
  ASSERT_TRUE(Modules::useMagnet);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
  PanelShowUseItem* magnet = Panel(TypeItems::magnet);
  ASSERT_NE(magnet, nullptr);
  const int total = magnet->totalTime;
  EXPECT_GE(total, 17 * kStepsPerSecond);
  EXPECT_LE(total, 22 * kStepsPerSecond);
  Tick(10);
  EXPECT_EQ(magnet->runTimeCool, 10);
  // During a flight (here only its flag: the runner stays on the road) the magnet's timer stands still.
  Modules::useRocket = true;
  Tick(10);
  EXPECT_EQ(magnet->runTimeCool, 10);
  Modules::useRocket = false;
  Modules::statusGame = StatusGame::pause;
  Tick(10);
  EXPECT_EQ(magnet->runTimeCool, 10) << "nor outside play";
  Modules::statusGame = StatusGame::play;
  Tick(total - 10 - 1);
  EXPECT_TRUE(Modules::useMagnet) << "one step before its end";
  Tick(2 + 15 + 2);  // the last count, the close, 0.3 s of closing
  EXPECT_FALSE(Modules::useMagnet);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  EXPECT_EQ(Panel(TypeItems::magnet), nullptr);
}

TEST_F(PowerUps, FlightTimersCountDuringTheirFlightAndGameOverDropsPanelsWithoutEndingPowerUps) {
  PanelShowUseItem* jet = PanelShowUseItem::SetPanelShowItem(TypeItems::jetpack, nullptr);
  ASSERT_NE(jet, nullptr);
  Modules::useRocket = true;
  Tick(5);
  EXPECT_EQ(jet->runTimeCool, 5);
  Modules::useRocket = false;
  Pick(TypeItems::sneaker);
  Modules::statusGame = StatusGame::over;
  Tick(2);
  EXPECT_TRUE(Panels().empty());
  EXPECT_TRUE(Modules::usePower) << "the game reset clears the flags, not the panels";
}

// ---- slots ----

struct SlotCase {
  int headStarts, boosters;
  std::vector<int> slots;  // of three timers in a row
};

TEST_F(PowerUps, NewTimersTakeTheRightColumnWhileHeadStartsOrBoostersAreOwned) {
  const std::vector<SlotCase> table = {
      {0, 0, {0, 1, 2}},
      {3, 0, {1, 3, 5}},
      {0, 2, {1, 3, 5}},
  };
  for (const SlotCase& c : table) {
    for (PanelShowUseItem* p : Panels()) e.Destroy(&p->GetObject());
    Tick();
    Modules::totalHeadStart = c.headStarts;
    Modules::totalScoreBooster = c.boosters;
    const TypeItems kinds[] = {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint};
    for (size_t i = 0; i < 3; ++i) {
      PanelShowUseItem* p = PanelShowUseItem::SetPanelShowItem(kinds[i], nullptr);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->numberSlot, c.slots[i]) << c.headStarts << "/" << c.boosters << " timer " << i;
      const engine::Vector3 at = p->GetObject().LocalPosition();
      // Against the edges of the 480-wide screen: 5 px in from each, panels 230 wide.
      EXPECT_FLOAT_EQ(at.x, c.slots[i] % 2 == 0 ? -120.0f : 120.0f);
      EXPECT_FLOAT_EQ(at.y, static_cast<float>(c.slots[i] / 2) * 60.0f);
    }
  }
}

TEST_F(PowerUps, AnEndedTimerLetsThoseAboveItInItsColumnMoveDownARow) {
  Modules::totalHeadStart = 0;
  PanelShowUseItem::SetPanelShowItem(TypeItems::hoverboard, nullptr);  // slot 0 (left)
  Modules::totalHeadStart = 2;
  Pick(TypeItems::sneaker);  // 1
  Pick(TypeItems::magnet);   // 3
  Pick(TypeItems::xpoint);   // 5
  ASSERT_EQ(SlotOf(TypeItems::hoverboard), 0);
  ASSERT_EQ(SlotOf(TypeItems::sneaker), 1);
  ASSERT_EQ(SlotOf(TypeItems::magnet), 3);
  ASSERT_EQ(SlotOf(TypeItems::xpoint), 5);
  Tick(5);
  EndTimer(TypeItems::sneaker);
  EXPECT_FALSE(Modules::usePower);
  EXPECT_EQ(SlotOf(TypeItems::magnet), 1);
  EXPECT_EQ(SlotOf(TypeItems::xpoint), 3);
  EXPECT_EQ(SlotOf(TypeItems::hoverboard), 0) << "the other column does not move";
  Tick(30);  // settled into the new rows
  EXPECT_FLOAT_EQ(Panel(TypeItems::magnet)->GetObject().LocalPosition().y, 0);
  EXPECT_FLOAT_EQ(Panel(TypeItems::xpoint)->GetObject().LocalPosition().y, 60);
  Pick(TypeItems::sneaker);
  EXPECT_EQ(SlotOf(TypeItems::sneaker), 5) << "the first free odd slot";
}

// ---- renewal ----

TEST_F(PowerUps, TakingThePowerUpAgainRestartsItsTimerEvenWhileItCloses) {
  Pick(TypeItems::sneaker);
  PanelShowUseItem* panel = Panel(TypeItems::sneaker);
  ASSERT_NE(panel, nullptr);
  Tick(100);
  EXPECT_EQ(panel->runTimeCool, 100);
  Pick(TypeItems::sneaker);
  EXPECT_EQ(Panel(TypeItems::sneaker), panel) << "the same panel";
  EXPECT_EQ(panel->runTimeCool, 0);
  EXPECT_EQ(Panels().size(), 1u);
  panel->RemovePanel(true);
  Tick(3);  // closing
  ASSERT_TRUE(panel->closing);
  Pick(TypeItems::sneaker);
  Tick(30);
  EXPECT_TRUE(Modules::usePower) << "renewed while closing: the power-up goes on";
  EXPECT_EQ(Panel(TypeItems::sneaker), panel);
  EXPECT_GT(panel->totalTime - panel->runTimeCool, 4 * kStepsPerSecond);
}

// ---- the multiplier ----

TEST_F(PowerUps, TheMultiplierDoublesOnceAndIsUndoneByWhatItAdded) {
  ASSERT_EQ(Modules::xPointPlayer, 1);
  Pick(TypeItems::xpoint);
  EXPECT_EQ(Modules::xPointPlayer, 2);
  Tick(20);
  EXPECT_EQ(xpointText->GetText(), "x2") << "after 0.3 s";
  Pick(TypeItems::xpoint);
  EXPECT_EQ(Modules::xPointPlayer, 2) << "a second one only restarts the timer";
  EXPECT_EQ(Panel(TypeItems::xpoint)->runTimeCool, 0);
  Pick(TypeItems::scoreBooster, true);  // the in-run button
  EXPECT_EQ(Modules::xPointPlayer, 3);
  EndTimer(TypeItems::xpoint);
  EXPECT_EQ(Modules::xPointPlayer, 2) << "the booster's +1 stays";
  EXPECT_EQ(xpointText->GetText(), "x2");
  EXPECT_FALSE(Modules::useXPoint);
  hero->RemoveXPointItem();
  EXPECT_EQ(Modules::xPointPlayer, 2) << "nothing to undo twice";
}

TEST_F(PowerUps, TwoMultipliersInARowDoubleOnceAndTheEndReturnsToOne) {
  Pick(TypeItems::xpoint);
  Tick(20);
  ASSERT_EQ(Modules::xPointPlayer, 2);
  const int firstDraw = Panel(TypeItems::xpoint)->totalTime;
  Pick(TypeItems::xpoint);
  Tick(20);
  EXPECT_EQ(Modules::xPointPlayer, 2) << "not 4";
  EXPECT_EQ(xpointText->GetText(), "x2");
  EXPECT_EQ(Panels().size(), 1u) << "one timer, restarted";
  EXPECT_EQ(Panel(TypeItems::xpoint)->runTimeCool, 20);
  EXPECT_GE(Panel(TypeItems::xpoint)->totalTime, 5 * kStepsPerSecond) << "drawn afresh (first " << firstDraw << ")";
  EndTimer(TypeItems::xpoint);
  EXPECT_EQ(Modules::xPointPlayer, 1);
  EXPECT_EQ(xpointText->GetText(), "x1");
}

TEST_F(PowerUps, StockItemsAddToTheirCappedTotals) {
  Modules::totalSkis = Modules::maxHoverboard - 1;
  Modules::totalHeadStart = Modules::maxHeadstart;
  Modules::totalScoreBooster = 0;
  for (int i = 0; i < 2; ++i) {
    Pick(TypeItems::hoverboard);
    Pick(TypeItems::headStart);
    Pick(TypeItems::scoreBooster);
  }
  EXPECT_EQ(Modules::totalSkis, Modules::maxHoverboard);
  EXPECT_EQ(Modules::totalHeadStart, Modules::maxHeadstart);
  EXPECT_EQ(Modules::totalScoreBooster, 2);
  EXPECT_FALSE(Modules::useSkis) << "a board on the road does not start a ride";
  EXPECT_EQ(Modules::xPointPlayer, 1) << "a booster on the road is only stock";
}

// ---- flights ----

TEST_F(PowerUps, JetpackAndHoverbikeExcludeEachOtherAndSpeedUpTheRoad) {
  Pick(TypeItems::jetpack);
  EXPECT_TRUE(Modules::useRocket);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocket);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2.0f);
  EXPECT_FLOAT_EQ(volume->LocalScale().x, 2 * hero->originScaleX) << "a wider volume in the air";
  EXPECT_EQ(Modules::distanceEnemy, 2);
  Tick(10);
  ASSERT_NE(Panel(TypeItems::jetpack), nullptr);
  Pick(TypeItems::hoverbike);
  EXPECT_FALSE(Modules::useRocket);
  EXPECT_TRUE(Modules::useCable);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runCable);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2.0f);
  Tick(20);
  EXPECT_EQ(Panel(TypeItems::jetpack), nullptr) << "the jetpack's timer went";
  EXPECT_NE(Panel(TypeItems::hoverbike), nullptr);
  EXPECT_TRUE(Modules::useCable) << "the jetpack panel's end ends nothing";
  hero->RemoveCableItem(true);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
  EXPECT_FLOAT_EQ(volume->LocalScale().x, hero->originScaleX);
}

TEST_F(PowerUps, ATrampolineEndsAFlightAndEitherFlightEndsATrampolineJump) {
  Pick(TypeItems::trampoline);
  EXPECT_TRUE(Modules::useJumper);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.5f);
  EXPECT_TRUE(Panels().empty()) << "no timer";
  Pick(TypeItems::jetpack);
  EXPECT_FALSE(Modules::useJumper);
  EXPECT_TRUE(Modules::useRocket);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2.0f);
  Pick(TypeItems::trampoline);
  EXPECT_TRUE(Modules::useJumper);
  EXPECT_FALSE(Modules::useRocket);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f) << "the flight's end takes the trampoline's speed-up with it";
  Tick(20);
  EXPECT_EQ(Panel(TypeItems::jetpack), nullptr);
  hero->RemoveJumperItem(false);
  Pick(TypeItems::hoverbike);
  Pick(TypeItems::trampoline);
  EXPECT_FALSE(Modules::useCable);
  Pick(TypeItems::hoverbike);
  EXPECT_FALSE(Modules::useJumper);
}

TEST_F(PowerUps, AFlightTakesTheRunnerToTheItemsLane) {
  const std::vector<std::pair<float, int>> table = {{-5, -1}, {-1.4f, 0}, {1.5f, 1}, {0, 0}, {5, 1}};
  for (const auto& [x, lane] : table) {
    hero->SetLaneFollowItem(x);
    EXPECT_EQ(hero->numberLaneOld, lane) << x;
    EXPECT_EQ(hero->numberLaneNew, lane) << x;
    EXPECT_FLOAT_EQ(root->Position().x, 5.0f * static_cast<float>(lane)) << x;
  }
}

// ---- the hoverboard from stock ----

TEST_F(PowerUps, UseSkisTakesABoardFromStockAndSavesTheStock) {
  Modules::totalSkis = 3;
  hero->UseSkis();
  EXPECT_TRUE(Modules::useSkis);
  EXPECT_EQ(Modules::totalSkis, 2);
  EXPECT_EQ(store->GetString("SaveSkis"), "2");
  PanelShowUseItem* panel = Panel(TypeItems::hoverboard);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetObject().FindChild("Number")->GetComponent<engine::Text>()->GetText(), "2");
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
  hero->UseSkis();
  EXPECT_EQ(Modules::totalSkis, 2) << "one board at a time";
  EndTimer(TypeItems::hoverboard);
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

TEST_F(PowerUps, UseSkisDoesNothingWithoutStockOutsidePlayOrInFlight) {
  Modules::totalSkis = 0;
  hero->UseSkis();
  EXPECT_FALSE(Modules::useSkis);
  Modules::totalSkis = 2;
  Modules::statusGame = StatusGame::menu;
  hero->UseSkis();
  EXPECT_FALSE(Modules::useSkis);
  Modules::statusGame = StatusGame::play;
  Modules::useCable = true;
  hero->UseSkis();
  EXPECT_FALSE(Modules::useSkis);
  Modules::useCable = false;
  Modules::useBonus = true;
  hero->UseSkis();
  EXPECT_FALSE(Modules::useSkis);
  Modules::useBonus = false;
  EXPECT_EQ(Modules::totalSkis, 2);
}

class GuideBoard : public PowerUps {
 public:
  void SetUp() override {
    PowerUps::SetUp();
    panel = e.CreateObject("PanelGameGuide");
    text = e.CreateObject("TextGuide", panel)->AddComponent<engine::Text>();
    icon = e.CreateObject("IconItemBuy", panel);
    icon->SetActive(false);
    Modules::panelGameGuide = panel;
    Modules::gameGuide = "YES";
    Modules::indexLanguage = 2;
    Modules::allowUseHoverbike = false;  // the guide's run forbids the head start
  }
  engine::Object* panel = nullptr;
  engine::Text* text = nullptr;
  engine::Object* icon = nullptr;
};

TEST_F(GuideBoard, BeforeItsStepTheDoubleTapStartsNoBoard) {
  Modules::stepGuide = 3;
  hero->UseSkis();
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(Modules::stepGuide, 3);
  EXPECT_EQ(Modules::totalSkis, 5);
}

TEST_F(GuideBoard, WithHeadStartsTheGuideGoesOnToTheHeadStartButton) {
  Modules::stepGuide = 4;
  Modules::totalHeadStart = 2;
  hero->UseSkis();
  EXPECT_EQ(Modules::stepGuide, 5);
  EXPECT_TRUE(Modules::useSkis);
  EXPECT_EQ(Modules::totalSkis, 4);
  EXPECT_EQ(text->GetText(), AllLanguages::Pick(AllLanguages::playUseHoverbike, 2));
  EXPECT_TRUE(icon->ActiveSelf());
  EXPECT_TRUE(Modules::allowUseHoverbike);
  EXPECT_EQ(Modules::gameGuide, "YES");
  Tick(60);
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(GuideBoard, WithoutHeadStartsTheGuideEndsAndIsSaved) {
  Modules::stepGuide = 4;
  Modules::totalHeadStart = 0;
  hero->UseSkis();
  EXPECT_EQ(Modules::stepGuide, 5);
  EXPECT_TRUE(Modules::useSkis);
  EXPECT_EQ(text->GetText(), AllLanguages::Pick(AllLanguages::playBeginMove, 2));
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_EQ(store->GetString("SaveGameGuide"), "NO");
  EXPECT_FALSE(icon->ActiveSelf());
  Tick(45);
  EXPECT_TRUE(panel->ActiveSelf());
  Tick(10);
  EXPECT_FALSE(panel->ActiveSelf()) << "the guide's panel goes after 1 s";
}

// ---- the ceiling probe ----

TEST_F(PowerUps, ARoofAboveTheRunnerLocksTheHeadStartAndOpenSkyAllowsIt) {
  Modules::allowUseHoverbike = false;
  hero->CheckCeintBlock();
  EXPECT_TRUE(Modules::allowUseHoverbike) << "nothing above";
  engine::Object* roof = MakeBox(e, "Roof", {0, 6, 0}, {16, 1, 40}, "ZOD-Barrier", false);
  hero->CheckCeintBlock();
  EXPECT_FALSE(Modules::allowUseHoverbike);
  roof->SetLayer(engine::Layers::NameToLayer("Default"));
  Modules::allowUseHoverbike = true;
  hero->CheckCeintBlock();
  EXPECT_TRUE(Modules::allowUseHoverbike) << "the Default layer changes nothing";
  Modules::allowUseHoverbike = false;
  hero->CheckCeintBlock();
  EXPECT_FALSE(Modules::allowUseHoverbike);
  e.Destroy(roof);
  Tick();
  Modules::gameGuide = "YES";
  hero->CheckCeintBlock();
  EXPECT_FALSE(Modules::allowUseHoverbike) << "not during the guide";
  Modules::gameGuide = "NO";
  Tick(30);
  EXPECT_TRUE(Modules::allowUseHoverbike) << "the runner probes every 0.5 s";
}

TEST_F(PowerUps, EndingATimerThatIsNotOnShowEndsItsPowerUpAtOnce) {
  Modules::containMesItems = nullptr;  // a screen without the timer panels
  Modules::totalSkis = 2;
  hero->UseSkis();
  ASSERT_TRUE(Modules::useSkis);
  Pick(TypeItems::xpoint);
  ASSERT_EQ(Modules::xPointPlayer, 2);
  hero->RemoveProgress(TypeItems::hoverboard);
  hero->RemoveProgress(TypeItems::xpoint);
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  EXPECT_EQ(Modules::xPointPlayer, 1);
  hero->RemoveProgress(TypeItems::xpoint);
  EXPECT_EQ(Modules::xPointPlayer, 1) << "undone once";
}

// ---- the panel pool ----

size_t ChildrenOf(const engine::Object* o) {
  size_t n = 0;
  for (size_t i = 0; i < o->ChildCount(); ++i) n += o->Child(i)->IsDestroyed() ? 0 : 1;
  return n;
}

TEST_F(PowerUps, TimersComeFromAPoolBuiltOnceAndAreHiddenNotDestroyed) {
  PanelShowUseItem::BuildPool();
  const size_t pool = ChildrenOf(container);
  ASSERT_EQ(pool, 2u * PanelShowUseItem::kPoolPerColumn);
  EXPECT_TRUE(Panels().empty()) << "the pool waits hidden";
  PanelShowUseItem::BuildPool();
  EXPECT_EQ(ChildrenOf(container), pool) << "built once";
  Modules::totalSkis = 9;
  const TypeItems kinds[] = {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::hoverboard};
  for (int round = 0; round < 3; ++round) {
    // Every timer at once, in the left and right columns by turns.
    Modules::totalHeadStart = round % 2;
    for (TypeItems kind : kinds) {
      if (kind == TypeItems::hoverboard) hero->UseSkis();
      else Pick(kind);
    }
    ASSERT_EQ(Panels().size(), 4u) << "round " << round;
    for (TypeItems kind : kinds) EndTimer(kind);
    EXPECT_EQ(ChildrenOf(container), pool) << "round " << round << ": nothing made, nothing destroyed";
  }
  EXPECT_FALSE(Modules::usePower || Modules::useMagnet || Modules::useXPoint || Modules::useSkis);
}

TEST_F(PowerUps, AReusedPanelStartsCleanAndGameOverOrTheResetHidesPanelsWithoutEndingPowerUps) {
  Pick(TypeItems::magnet);
  PanelShowUseItem* magnet = Panel(TypeItems::magnet);
  ASSERT_NE(magnet, nullptr);
  Tick(40);
  magnet->RemovePanel(false);  // closing, and told not to end the power-up
  Tick(3);
  ASSERT_TRUE(magnet->closing);

  struct Hide {
    const char* how;
    void (*hide)();
  };
  const Hide table[] = {
      {"game over", [] { Modules::statusGame = StatusGame::over; }},
      {"the game reset", [] { PanelShowUseItem::HideAll(); }},
  };
  for (const Hide& h : table) {
    Pick(TypeItems::sneaker);
    ASSERT_FALSE(Panels().empty()) << h.how;
    h.hide();
    Tick(20);  // past the 0.3 s of a close that was under way
    Modules::statusGame = StatusGame::play;
    EXPECT_TRUE(Panels().empty()) << h.how;
    EXPECT_TRUE(Modules::usePower) << h.how << ": the power-up is not ended through a hidden panel";
    EXPECT_EQ(ChildrenOf(container), 2u * PanelShowUseItem::kPoolPerColumn) << h.how;
    Modules::usePower = false;
  }
  // The panel that was closing comes back for the next timer of its column as new.
  Pick(TypeItems::xpoint);
  PanelShowUseItem* next = Panel(TypeItems::xpoint);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->closing);
  EXPECT_TRUE(next->handleContent);
  EXPECT_EQ(next->runTimeCool, 0);
  ASSERT_NE(next->imgProgressBar, nullptr);
  EXPECT_FLOAT_EQ(next->imgProgressBar->FillAmount(), 1);
  Tick(30);
  EXPECT_NE(Panel(TypeItems::xpoint), nullptr) << "no close left over from its last use";
  EndTimer(TypeItems::xpoint);
  EXPECT_FALSE(Modules::useXPoint) << "and it ends its own power-up";
}

TEST_F(PowerUps, APanelDestroyedOutsideThePoolIsReplaced) {
  PanelShowUseItem::BuildPool();
  for (size_t i = 0; i < container->ChildCount(); ++i) e.Destroy(container->Child(i));
  Tick();
  ASSERT_EQ(ChildrenOf(container), 0u);
  Pick(TypeItems::sneaker);
  EXPECT_NE(Panel(TypeItems::sneaker), nullptr) << "the timer still shows";
  Modules::containMesItems = nullptr;
  EXPECT_EQ(PanelShowUseItem::SetPanelShowItem(TypeItems::magnet, nullptr), nullptr) << "no container: no panel";
  PanelShowUseItem::BuildPool();
  PanelShowUseItem::HideAll();  // nor a fault
}

TEST_F(PowerUps, EachTimerShowsTheIconOfItsKind) {
  std::vector<std::shared_ptr<engine::Sprite>> icons;
  Modules::listIconItem.clear();
  for (int i = 0; i < 6; ++i) {
    icons.push_back(std::make_shared<engine::Sprite>());
    Modules::listIconItem.push_back(icons.back().get());
  }
  struct IconCase {
    TypeItems kind;
    size_t icon;
  };
  const IconCase table[] = {{TypeItems::hoverboard, 0}, {TypeItems::sneaker, 1}, {TypeItems::magnet, 2},
                            {TypeItems::xpoint, 4}};
  Modules::totalSkis = 3;
  for (const IconCase& c : table) {
    if (c.kind == TypeItems::hoverboard) hero->UseSkis();
    else Pick(c.kind);
    PanelShowUseItem* panel = Panel(c.kind);
    ASSERT_NE(panel, nullptr) << static_cast<int>(c.kind);
    const auto* image = panel->GetObject().FindChild("Icon")->GetComponent<engine::Image>();
    EXPECT_EQ(image->GetSprite().get(), icons[c.icon].get()) << static_cast<int>(c.kind);
  }
  // A catalogue too short for a kind shows no icon rather than another kind's.
  Modules::listIconItem.resize(3);
  Pick(TypeItems::hoverbike);
  ASSERT_NE(Panel(TypeItems::hoverbike), nullptr);
  EXPECT_EQ(Panel(TypeItems::hoverbike)->GetObject().FindChild("Icon")->GetComponent<engine::Image>()->GetSprite(), nullptr);
  Modules::listIconItem.clear();
}

TEST_F(PowerUps, TheRecordFillsTheIconCatalogueOnePictureAKindWhenItWakes) {
  Modules::listIconItem.clear();
  e.CreateObject("Record")->AddComponent<Modules>();
  Tick();
  ASSERT_EQ(Modules::listIconItem.size(), 6u);
  std::set<std::string> names;
  for (const engine::Sprite* icon : Modules::listIconItem) {
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->Texture(), nullptr);
    EXPECT_GT(icon->Texture()->Width(), 0);
    names.insert(icon->name);
  }
  EXPECT_EQ(names.size(), 6u) << "one picture for each kind";
}

// ---- continuation ----

TEST_F(PowerUps, ResetItemUseUndoesTheMultiplier) {
  Pick(TypeItems::xpoint);
  ASSERT_EQ(Modules::xPointPlayer, 2);
  hero->ResetItemUse();
  EXPECT_EQ(Modules::xPointPlayer, 1);
  EXPECT_EQ(xpointText->GetText(), "x1");
}

}  // namespace
}  // namespace herotest
