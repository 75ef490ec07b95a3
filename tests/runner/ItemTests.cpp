// Items on the road and the runner's pickups: set-up by game state, the reveal within rangeShowCoin,
// retirement behind the runner, alternatives and letters, touches of every kind, the three magnet
// pulls and their scan rate, a pulled coin counting once, and the flight trail's zigzag.

#include "HeroControllerTests.h"

#include "core/ListChallengeClass.h"
#include "core/ListMissionsClass.h"
#include "platform/engine/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "runner/EffectUpScore.h"
#include "runner/HighItemsController.h"
#include "runner/ItemInformation.h"
#include "runner/MagnetController.h"
#include "runner/MoveToMagnet.h"
#include "runner/PlayParticle.h"
#include "tests/core/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace runner::test {
namespace {

using test::HeroScene;

// Moves its object towards the runner like a track segment.
class Slide : public platform::engine::Behaviour<Slide> {
 public:
  // Distinct from "HeroTestRoad", the class name of the Road behaviour that shares this scene.
  static constexpr const char* kClassName = "ItemTestSlide";
  // Moving in the physics step keeps the shift per step fixed: at the default 15 units per second
  // and 0.02 s a step, everything parented here comes 0.3 units nearer each frame. Several waits
  // and tolerances below are built on that 0.3.
  void FixedUpdate() override { GetObject().Translate({0, 0, -speed * platform::engine::Time::FixedDeltaTime()}); }
  float speed = test::kRoadSpeed;
};

// Builds a bare item that has not been set up: the caller runs CallStart, or sets the fields by
// hand to reach a state that CallStart would not give. The position is set after parenting,
// through the world setter, so `at` does not depend on how far the segment has slid. "Model" has
// to be the first child, because ModelShown looks at child 0.
platform::engine::Object* MakeItem(platform::engine::Engine& e, platform::engine::Object* parent, core::TypeItems kind, platform::engine::Vector3 at) {
  platform::engine::Object* o = e.CreateObject("Item", parent);
  o->SetLayer(platform::engine::Layers::NameToLayer("ZOD-Item"));
  o->SetPosition(at);
  auto* box = o->AddComponent<platform::physics::BoxCollider>();
  box->isTrigger = true;
  box->size = {1.2f, 1.2f, 1.2f};
  e.CreateObject("Model", o);
  o->AddComponent<ItemInformation>()->typeItem = kind;
  return o;
}

// Reads the model's own flag, not the item's: an item can be active on the road while its model
// still waits for the reveal.
bool ModelShown(const platform::engine::Object* item) { return item->Child(0)->ActiveSelf(); }

// Adds to the running hero scene a segment that carries the items. The segment slides apart from
// the road tiles, so setting slide->speed to 0 holds the items at exact distances while the runner
// goes on running over moving ground.
class ItemScene : public HeroScene {
 public:
  // The base set-up comes first because it resets the Modules state and brings the runner into
  // play. The coin text and the zero count are put in place afterwards, so each test starts
  // counting from 0.
  void SetUp() override {
    HeroScene::SetUp();
    segment = e.CreateObject("Segment");
    slide = segment->AddComponent<Slide>();
    text = e.CreateObject("CoinText")->AddComponent<platform::ui::Text>();
    core::Modules::textCoinPlay = text;
    core::Modules::coinPlayer = 0;
  }
  // Modules is static and outlives the engine of this fixture, so pointers to its objects are
  // cleared here before they can dangle into the next test.
  void TearDown() override {
    core::Modules::textCoinPlay = nullptr;
    core::Modules::poolOthers = nullptr;
    HeroScene::TearDown();
  }
  // Gives a coin that has been through set-up. In play it is active with its model hidden until
  // the reveal; tests that need a coin already revealed use MakeItem and clear checkShowItems
  // instead.
  platform::engine::Object* Coin(platform::engine::Vector3 at) {
    platform::engine::Object* coin = MakeItem(e, segment, core::TypeItems::coin, at);
    coin->GetComponent<ItemInformation>()->CallStart();
    return coin;
  }
  // The magnet sits on the runner's root, so its reach moves with the runner. speedMove sets how
  // long a coin is under way: tests pass 0.5 to have the pull finish soon and 0.05 to catch a coin
  // still travelling.
  MagnetController* AddMagnet(TypeMagnet kind, float speedMove) {
    auto* magnet = root->AddComponent<MagnetController>();
    magnet->typeMagnet = kind;
    magnet->speedMove = speedMove;
    magnet->radiusEnd = 0.5f;
    return magnet;
  }

  platform::engine::Object* segment = nullptr;
  Slide* slide = nullptr;
  platform::ui::Text* text = nullptr;
};

// ---- set-up, reveal and retirement ----

TEST_F(ItemScene, CoinTouchedInTheLaneCountsOnceAndLeavesTheRoad) {
  // The coin starts 30 units ahead in the runner's lane and closes 0.3 a frame, so it arrives
  // after about 100 frames; the limit of 200 leaves double that.
  platform::engine::Object* coin = Coin({0, 1, 30});
  ASSERT_TRUE(coin->ActiveSelf());
  EXPECT_FALSE(ModelShown(coin)) << "a coin waits hidden until near";
  ASSERT_GT(TickUntil([&] { return !coin->ActiveSelf(); }, 200), 0);
  // The segment goes on sliding for these frames, so a second count from the same contact would
  // show up in the total.
  Tick(30);
  EXPECT_EQ(core::Modules::coinPlayer, 1);
  EXPECT_EQ(text->GetText(), "1");
}

TEST_F(ItemScene, ACoinIsRevealedWithinRangeShowCoinAndNotBefore) {
  // At x 10 the coin lies outside the lanes, so it passes the runner untouched and only distance
  // can change its state.
  platform::engine::Object* coin = Coin({10, 1, 70});
  auto* item = coin->GetComponent<ItemInformation>();
  // The margin of 0.5 is wider than one 0.3 step. The last pass starts above range + 0.5 and ends
  // above range + 0.2, so the hidden check is never made on a coin already inside the range.
  while (coin->Position().z > core::Modules::rangeShowCoin + 0.5f) {
    Tick();
    ASSERT_FALSE(ModelShown(coin)) << "at z " << coin->Position().z;
  }
  // The loop ends with the coin at most 0.5 outside the range; three steps bring it 0.9 nearer,
  // which puts it at least 0.4 inside.
  Tick(3);
  EXPECT_TRUE(ModelShown(coin));
  EXPECT_FALSE(item->checkShowItems);
}

TEST_F(ItemScene, AnItemWellBehindTheRunnerIsRetired) {
  platform::engine::Object* item = MakeItem(e, segment, core::TypeItems::key, {10, 1, 5});
  item->GetComponent<ItemInformation>()->CallStart();
  // Stops just short of the limit. With steps of 0.3, the first position under -range + 0.5 is
  // still above -range, so the item must be active here; two more steps at most carry it over.
  ASSERT_GT(TickUntil([&] { return item->Position().z < -core::Modules::rangeHireBack + 0.5f; }), 0);
  EXPECT_TRUE(item->ActiveSelf());
  ASSERT_GT(TickUntil([&] { return !item->ActiveSelf(); }, 10), 0);
  EXPECT_LE(item->Position().z, -core::Modules::rangeHireBack);
}

// The table tests whether the whole item is kept, not whether its model shows. In the menu the
// outcome turns on distance, hidden at 20 and kept at 31, while in play an item at 20 is kept. In
// the over, stop and pause states even one at 60 is hidden.
TEST_F(ItemScene, SetUpByGameStateAndDistance) {
  struct Case {
    core::StatusGame status;
    float z;
    bool shown;
  } cases[] = {
      {core::StatusGame::menu, 20, false}, {core::StatusGame::menu, 31, true},   {core::StatusGame::start, 30, false},
      {core::StatusGame::flyScene, 40, true}, {core::StatusGame::play, 20, true}, {core::StatusGame::over, 60, false},
      {core::StatusGame::stop, 60, false},  {core::StatusGame::pause, 60, false},
  };
  // With the segment at rest, the z given in the table is the z that CallStart sees.
  slide->speed = 0;
  for (const Case& c : cases) {
    core::Modules::statusGame = c.status;
    platform::engine::Object* coin = MakeItem(e, segment, core::TypeItems::coin, {10, 1, c.z});
    coin->GetComponent<ItemInformation>()->CallStart();
    EXPECT_EQ(coin->ActiveSelf(), c.shown) << "state " << static_cast<int>(c.status) << " z " << c.z;
  }
  // The last case left the state at pause, which would hide the item by itself. Back in play, the
  // guide is what remains to hide it.
  core::Modules::statusGame = core::StatusGame::play;
  core::Modules::gameGuide = "YES";
  platform::engine::Object* guided = MakeItem(e, segment, core::TypeItems::coin, {10, 1, 60});
  guided->GetComponent<ItemInformation>()->CallStart();
  EXPECT_FALSE(guided->ActiveSelf()) << "no items during the first-run guide";
  core::Modules::gameGuide = "NO";
}

// Both items are magnets at the same distance. They differ in height and in the heightItem flag,
// so the kind of item cannot explain the different outcomes.
TEST_F(ItemScene, GroundItemsAreHiddenInFlightAndFlightItemsKept) {
  core::Modules::useRocket = true;
  platform::engine::Object* ground = MakeItem(e, segment, core::TypeItems::magnet, {10, 1, 60});
  platform::engine::Object* high = MakeItem(e, segment, core::TypeItems::magnet, {10, 27, 60});
  high->GetComponent<ItemInformation>()->heightItem = true;
  ground->GetComponent<ItemInformation>()->CallStart();
  high->GetComponent<ItemInformation>()->CallStart();
  EXPECT_FALSE(ground->ActiveSelf());
  EXPECT_TRUE(high->ActiveSelf());
}

// Emptying both records means that no mission and no challenge is in use, so neither item has
// anything to count towards and CallStart hides it.
TEST_F(ItemScene, ATokenWithoutAMissionOrALetterWithoutAChallengeIsHidden) {
  core::Modules::dataMissionsUse.clear();
  core::Modules::dataChallengeUse.clear();
  platform::engine::Object* token = MakeItem(e, segment, core::TypeItems::missions, {10, 1, 60});
  platform::engine::Object* letter = MakeItem(e, segment, core::TypeItems::challenge, {10, 1, 60});
  token->GetComponent<ItemInformation>()->CallStart();
  letter->GetComponent<ItemInformation>()->CallStart();
  EXPECT_FALSE(token->ActiveSelf());
  EXPECT_FALSE(letter->ActiveSelf());
}

TEST_F(ItemScene, AChallengeLetterTakesTheModelOfTheNextLetterToCollect) {
  platform::engine::Object* modelA = e.CreateObject("LetterA");
  platform::engine::Object* modelB = e.CreateObject("LetterB");
  core::Modules::dataChallengeUse = "record";
  core::Modules::listChallenge = {core::ListChallengeClass("A", modelA), core::ListChallengeClass("B", modelB)};
  core::Modules::listTextRequire = {"A", "B", "C"};
  // One letter is already collected, so the next position is 1, and listTextRequire[1] is "B".
  // That letter then selects the model in listChallenge.
  core::Modules::listTextColect = {"A"};
  slide->speed = 0;
  platform::engine::Object* letter = MakeItem(e, segment, core::TypeItems::challenge, {10, 1, 60});
  auto* item = letter->GetComponent<ItemInformation>();
  item->CallStart();
  EXPECT_TRUE(letter->ActiveSelf());
  EXPECT_EQ(item->valueText, "B");
  EXPECT_EQ(item->indexText, 1);
  ASSERT_NE(item->meshShow, nullptr);
  EXPECT_EQ(item->meshShow->Parent(), letter);
  // Searching backwards from position 0 is a starts-with test, so a copy may carry a suffix after
  // the template's name.
  EXPECT_EQ(item->meshShow->Name().rfind("LetterB", 0), 0u) << item->meshShow->Name();
  // The model spins while the letter is live.
  Tick(10);
  // Ten frames of 0.02 s at 50 degrees per second make 10 degrees. The absolute value accepts a
  // spin in either direction, and the tolerance of 0.5 is half of one frame's turn.
  EXPECT_NEAR(std::fabs(item->meshShow->LocalEulerAngles().y), 50.0f * 0.2f, 0.5f);
  // A letter with no model is hidden.
  core::Modules::listTextColect = {"A", "B"};
  // With two letters taken the next one is "C", which has no entry in listChallenge. The item was
  // active before this second set-up, so it is this call that hides it.
  item->CallStart();
  EXPECT_FALSE(letter->ActiveSelf());
  // These lists are static and hold pointers to objects of this test's engine, so they must not
  // survive the test.
  core::Modules::dataChallengeUse.clear();
  core::Modules::listChallenge.clear();
  core::Modules::listTextRequire.clear();
  core::Modules::listTextColect.clear();
}

// The copies of the models a run needs are made before it (when the records are unpacked) and kept
// on the item: setting it up again, even with another letter, makes nothing more.
TEST_F(ItemScene, TheModelsARunNeedsAreMadeBeforeItAndReused) {
  platform::engine::Object* templates = e.CreateObject("Templates");
  std::vector<core::ListChallengeClass> letters;
  for (const char* name : {"R", "U", "N"}) {
    platform::engine::Object* model = e.CreateObject(name, templates);
    // The nested child makes the count below meaningful: a copy has to come in as one child of the
    // item, with its parts inside it.
    e.CreateObject("Look", model);
    letters.emplace_back(name, model);
  }
  platform::engine::Object* heart = e.CreateObject("Heart", templates);
  templates->SetActive(false);
  core::Modules::listChallenge = letters;
  // The mission record below has 1 as its third field, and entry 1 here is the one with a model,
  // the heart. Entry 0 has none, so picking the wrong entry could not pass the name check.
  core::Modules::listMissions = {core::ListMissionsClass(nullptr, nullptr), core::ListMissionsClass(nullptr, heart)};
  slide->speed = 0;
  platform::engine::Object* letter = MakeItem(e, segment, core::TypeItems::challenge, {10, 1, 60});
  platform::engine::Object* token = MakeItem(e, segment, core::TypeItems::missions, {0, 1, 60});
  core::Modules::dataChallengeUse = "c;d;RUN;0;1,2";
  core::Modules::dataMissionsUse = "m;d;1;3;0;100";
  // The items have to exist before these two calls, which unpack the records and give each item
  // its copies. The child counts are checked before a CallStart, which proves that the copies do
  // not come from set-up.
  core::Modules::ResetChallenge();
  core::Modules::ResetMissions();
  EXPECT_EQ(letter->ChildCount(), 4u) << "its own model and a copy of each letter of the word";
  EXPECT_EQ(token->ChildCount(), 2u) << "its own model and a copy of the mission's item";
  auto* item = letter->GetComponent<ItemInformation>();
  // The sizes 0, 1, 2 and 0 ask for R, U, N and then R again. The return to an empty list is what
  // a new run does, and it must bring back the first copy without making another.
  for (const std::vector<std::string>& taken : {std::vector<std::string>{}, {"R"}, {"R", "U"}, {}}) {
    core::Modules::listTextColect = taken;
    item->CallStart();
    EXPECT_EQ(letter->ChildCount(), 4u);
    ASSERT_NE(item->meshShow, nullptr);
    EXPECT_EQ(item->meshShow->Name(), core::Modules::listTextRequire[taken.size()]);
    size_t shown = 0;
    // Counting starts at child 1 to leave out the item's own model, so only the letter copies are
    // added up.
    for (size_t i = 1; i < letter->ChildCount(); ++i) shown += letter->Child(i)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1u) << "one letter shows at a time";
  }
  token->GetComponent<ItemInformation>()->CallStart();
  EXPECT_EQ(token->GetComponent<ItemInformation>()->meshShow->Name(), "Heart");
  EXPECT_EQ(token->ChildCount(), 2u);
  core::Modules::dataChallengeUse.clear();
  core::Modules::dataMissionsUse.clear();
  core::Modules::listChallenge.clear();
  core::Modules::listMissions.clear();
  core::Modules::listTextRequire.clear();
  core::Modules::listTextColect.clear();
}

// A mission counts its items within one run; the last one completes it, remembers it as done and
// pays. Without a mission in use an item counts for nothing.
TEST_F(ItemScene, AMissionCountsItsItemsAndTheLastOnePays) {
  slide->speed = 0;
  // With this record the third pickup completes the mission and the reward is 2 head starts.
  // totalHeadStart is read before the loop because the checks compare against it, not against a
  // fixed total.
  core::Modules::dataMissionsUse = "M01;20261222;0;3;3;2";
  core::Modules::dataMissionsOld = "";
  core::Modules::ResetMissions();
  const int headStarts = core::Modules::totalHeadStart;
  for (int picked = 1; picked <= 3; ++picked) {
    platform::engine::Object* token = MakeItem(e, segment, core::TypeItems::missions, {10, 1, 60});
    // Calls the pickup directly, without physics: the token lies outside the lanes and no frame is
    // stepped, so each call counts exactly once.
    hero->PickupItem(*token);
    // Only the first two pickups leave a running count to check; the third one ends the mission.
    if (picked < 3) EXPECT_EQ(core::Modules::runItemMissions, picked);
  }
  // Completion moves the whole record from the in-use field to the old one, in memory and in the
  // settings store alike. Checking both catches a mission that is finished in memory but would
  // come back after a restart.
  EXPECT_EQ(core::Modules::dataMissionsUse, "");
  EXPECT_EQ(core::Modules::dataMissionsOld, "M01;20261222;0;3;3;2");
  EXPECT_EQ(store->GetString("SaveDataMissions"), "");
  EXPECT_EQ(store->GetString("SaveDataMissionsOld"), "M01;20261222;0;3;3;2");
  EXPECT_EQ(core::Modules::totalHeadStart, headStarts + 2);
  platform::engine::Object* late = MakeItem(e, segment, core::TypeItems::missions, {10, 1, 60});
  // The in-use record is empty by now, so this fourth token must change neither the reward nor the
  // remembered record.
  hero->PickupItem(*late);
  EXPECT_EQ(core::Modules::totalHeadStart, headStarts + 2) << "a mission pays once";
  EXPECT_EQ(core::Modules::dataMissionsOld, "M01;20261222;0;3;3;2");
}

// The letters count in the word's order. A letter made for another position (one already taken, a
// second copy still on the road) or for a word given up since it was laid is picked up and ignored.
TEST_F(ItemScene, ChallengeLettersCountInOrderAndStaleOnesAreIgnored) {
  slide->speed = 0;
  // The word has three letters, and the reward range at the end of the record is 2 to 3 with the
  // upper end left out.
  core::Modules::dataChallengeUse = "C01;20261222;RUN;4;2,3";
  core::Modules::dataChallengeOld = "";
  core::Modules::ResetChallenge();
  const int boosters = core::Modules::totalScoreBooster;
  struct Pick {
    const char* letter;
    int position;
    size_t collectedAfter;
  };
  // The picks in turn: R is taken; the same R again is stale; N for position 2 comes too early; X
  // has the right position but the wrong letter; U has the wrong position; U for position 1 is
  // taken. Letter and position must therefore both match the next open place.
  for (const Pick& p : {Pick{"R", 0, 1}, Pick{"R", 0, 1}, Pick{"N", 2, 1}, Pick{"X", 1, 1}, Pick{"U", -1, 1},
                        Pick{"U", 1, 2}}) {
    platform::engine::Object* letter = MakeItem(e, segment, core::TypeItems::challenge, {10, 1, 60});
    auto* item = letter->GetComponent<ItemInformation>();
    // Set by hand instead of through CallStart, which would choose the letter that is due and
    // could never produce a stale one.
    item->valueText = p.letter;
    item->indexText = p.position;
    hero->PickupItem(*letter);
    EXPECT_EQ(core::Modules::listTextColect.size(), p.collectedAfter) << p.letter << " for position " << p.position;
  }
  EXPECT_EQ(core::Modules::dataChallengeUse, "C01;20261222;RUN;4;2,3") << "not complete yet";
  platform::engine::Object* last = MakeItem(e, segment, core::TypeItems::challenge, {10, 1, 60});
  last->GetComponent<ItemInformation>()->valueText = "N";
  last->GetComponent<ItemInformation>()->indexText = 2;
  hero->PickupItem(*last);
  EXPECT_EQ(core::Modules::dataChallengeUse, "");
  EXPECT_EQ(core::Modules::dataChallengeOld, "C01;20261222;RUN;4;2,3");
  EXPECT_EQ(store->GetString("SaveDataChallengeOld"), "C01;20261222;RUN;4;2,3");
  // A whole number from 2 up to but not including 3 can only be 2, so the random reward is exact
  // here. The minimum covers the cap: a player already at the maximum gains nothing.
  EXPECT_EQ(core::Modules::totalScoreBooster, std::min(boosters + 2, core::Modules::maxScorebooster)) << "paid from [2, 3)";
  core::Modules::listTextRequire.clear();
  core::Modules::listTextColect.clear();
}

TEST_F(ItemScene, AnItemNotShownGivesWayToItsAlternative) {
  slide->speed = 0;
  platform::engine::Object* alternative = e.CreateObject("Instead", segment);
  platform::engine::Object* childCoin = MakeItem(e, alternative, core::TypeItems::coin, {10, 1, 60});
  // Both the alternative and the coin inside it start inactive, so the checks below show that each
  // was switched on by the item giving way.
  alternative->SetActive(false);
  childCoin->SetActive(false);
  platform::engine::Object* item = MakeItem(e, segment, core::TypeItems::key, {10, 1, 60});
  auto* info = item->GetComponent<ItemInformation>();
  info->objectOther = alternative;
  // At 0 percent the item is not shown on any pass, which forces the path to the alternative
  // without relying on a random draw.
  info->percentShow = 0;
  info->CallStart();
  EXPECT_FALSE(item->ActiveSelf());
  EXPECT_TRUE(alternative->ActiveSelf());
  EXPECT_TRUE(childCoin->ActiveSelf());
  // One pass means that the item inside the alternative was set up exactly once, and not merely
  // made active.
  EXPECT_EQ(childCoin->GetComponent<ItemInformation>()->passes, 1);
  // Shown in about percentShow of the passes.
  info->objectOther = nullptr;
  // Over 1000 passes at 40 percent about 400 are expected, with a standard deviation of about
  // 15.5, so the tolerance of 60 is nearly four deviations. The fixed seed makes the result
  // repeatable.
  info->percentShow = 40;
  platform::engine::Random::Global().Seed(7);
  int shown = 0;
  for (int i = 0; i < 1000; ++i) {
    // A pass that was not shown leaves the item inactive, so it is switched on again to keep one
    // draw from deciding the next.
    item->SetActive(true);
    info->CallStart();
    shown += item->ActiveSelf() ? 1 : 0;
  }
  EXPECT_NEAR(shown, 400, 60);
}

// ---- touches ----

TEST_F(ItemScene, TouchesOfEachKind) {
  slide->speed = 0;
  core::Modules::totalKey = 0;
  platform::engine::Object* trampoline = MakeItem(e, segment, core::TypeItems::trampoline, root->Position());
  trampoline->GetComponent<ItemInformation>()->CallStart();
  hero->PickupItem(*trampoline);
  EXPECT_TRUE(trampoline->ActiveSelf()) << "a trampoline stays on the road";
  // Although the trampoline stays visible, the touch clears startNow on it.
  EXPECT_FALSE(trampoline->GetComponent<ItemInformation>()->startNow);

  platform::engine::Object* key = MakeItem(e, segment, core::TypeItems::key, {10, 1, 60});
  key->GetComponent<ItemInformation>()->CallStart();
  hero->PickupItem(*key);
  EXPECT_FALSE(key->ActiveSelf());
  EXPECT_EQ(core::Modules::totalKey, 1);

  // Starts out allowed, so that the entrance has something to switch off; the exit then has to
  // switch it back on. Both markers work without CallStart.
  core::Modules::allowUseHoverbike = true;
  platform::engine::Object* tunnelIn = MakeItem(e, segment, core::TypeItems::startTunner, {10, 1, 60});
  platform::engine::Object* tunnelOut = MakeItem(e, segment, core::TypeItems::endTunner, {10, 1, 60});
  hero->PickupItem(*tunnelIn);
  EXPECT_FALSE(core::Modules::allowUseHoverbike);
  EXPECT_TRUE(tunnelIn->ActiveSelf());
  hero->PickupItem(*tunnelOut);
  EXPECT_TRUE(core::Modules::allowUseHoverbike);

  // A hidden coin (waiting for its reveal) cannot be taken.
  platform::engine::Object* far = Coin({10, 1, 60});
  // No frame runs between set-up and this touch, so the model is still hidden. PickupItem must
  // leave such a coin active and uncounted, or a coin the player cannot see would be taken.
  hero->PickupItem(*far);
  EXPECT_TRUE(far->ActiveSelf());
  EXPECT_EQ(core::Modules::coinPlayer, 0);
}

TEST_F(ItemScene, AGateHandsTheCameraToItsPointForTwoSeconds) {
  slide->speed = 0;
  platform::engine::Object* gate = MakeItem(e, segment, core::TypeItems::nextGate, {0, 1, 3});
  platform::engine::Object* point = e.CreateObject("Point", gate);
  gate->GetComponent<ItemInformation>()->pointFllow = point;
  // The pickup takes the gate off its segment, so the sliding road no longer carries it along with
  // the camera point that hangs from it.
  hero->PickupItem(*gate);
  EXPECT_EQ(hero->itemCamera, gate);
  EXPECT_EQ(gate->Parent(), nullptr) << "the gate stays where it is";
  EXPECT_EQ(camera->objectFollow, point);
  EXPECT_FLOAT_EQ(camera->timeFollow, 0.5f);
  // 105 frames are 2.1 s, just past the two seconds, after which the camera follows the runner
  // again.
  Tick(105);
  EXPECT_EQ(hero->itemCamera, nullptr);
  EXPECT_EQ(camera->objectFollow, root);
}

TEST_F(ItemScene, ALetterTouchedIsRememberedForTheChallenge) {
  slide->speed = 0;
  platform::engine::Object* letter = MakeItem(e, segment, core::TypeItems::challenge, {10, 1, 60});
  auto* item = letter->GetComponent<ItemInformation>();
  item->valueText = "Q";
  item->indexText = 3;
  // The letter and its position are copied to the runner, so they can still be read after the item
  // itself has been retired.
  hero->PickupItem(*letter);
  EXPECT_EQ(hero->valueChallenge, "Q");
  EXPECT_EQ(hero->indexChallenge, 3);
  EXPECT_FALSE(letter->ActiveSelf());
}

// ---- magnets ----

TEST_F(ItemScene, EachMagnetKindPullsTheCoinsItShouldOnce) {
  // Positions are offsets from the runner. The two magnet coins lie about 7.9 and 13 units away,
  // so the reach ends between them. The other cases show an order among the three kinds: the
  // sneakers give way to the magnet, and the hoverboard gives way to both, so one coin is not
  // claimed twice.
  struct Case {
    const char* name;
    TypeMagnet kind;
    bool magnetOn, sneakersOn;
    platform::engine::Vector3 at;
    bool pulled;
  } cases[] = {
      {"magnet, a coin in another lane", TypeMagnet::magnet, true, false, {5, 1, 6}, true},
      {"magnet, out of range", TypeMagnet::magnet, true, false, {5, 1, 12}, false},
      {"sneakers, lane coin below and behind", TypeMagnet::sneaker, false, true, {0, -0.5f, -1.5f}, true},
      {"sneakers, coin ahead", TypeMagnet::sneaker, false, true, {0, -0.5f, 3}, false},
      {"sneakers, another lane", TypeMagnet::sneaker, false, true, {5, -0.5f, -1.5f}, false},
      {"sneakers while the magnet is on", TypeMagnet::sneaker, true, true, {0, -0.5f, -1.5f}, false},
      {"hoverboard, lane coin below and behind", TypeMagnet::hoverboard, false, false, {0, -0.5f, -1.5f}, true},
      {"hoverboard while the sneakers are on", TypeMagnet::hoverboard, false, true, {0, -0.5f, -1.5f}, false},
      {"hoverboard while the magnet is on", TypeMagnet::hoverboard, true, false, {0, -0.5f, -1.5f}, false},
  };
  slide->speed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::Modules::coinPlayer = 0;
    core::Modules::useMagnet = c.magnetOn;
    core::Modules::usePower = c.sneakersOn;
    auto* magnet = AddMagnet(c.kind, 0.5f);
    const platform::engine::Vector3 hero = root->Position();
    platform::engine::Object* coin = MakeItem(e, segment, core::TypeItems::coin, hero + c.at);
    coin->GetComponent<ItemInformation>()->checkShowItems = false;  // shown already
    // A scan comes every fifth physics step, so six frames contain at least one.
    Tick(6);
    // A quick pull may already be over by now, so an inactive coin counts as pulled just like one
    // that still carries the component.
    EXPECT_EQ(coin->GetComponent<MoveToMagnet>() != nullptr || !coin->ActiveSelf(), c.pulled);
    Tick(60);
    // The lane coins behind the runner stop 0.4 short of its volume (-1.5 + 0.6 against -0.5), so
    // a count can come only from a pull and not from a touch.
    EXPECT_EQ(core::Modules::coinPlayer, c.pulled ? 1 : 0);
    if (c.pulled) {
      EXPECT_FALSE(coin->ActiveSelf());
      EXPECT_EQ(coin->Parent(), segment) << "back on its segment";
      EXPECT_EQ(coin->GetComponent<MoveToMagnet>(), nullptr);
    }
    // Every magnet goes on the same root, so one left over would pull the coins of later cases.
    // The extra frame lets the removal of both objects take effect.
    e.Destroy(magnet);
    e.Destroy(coin);
    Tick();
  }
}

TEST_F(ItemScene, AHiddenCoinIsNotPulled) {
  slide->speed = 0;
  core::Modules::useMagnet = true;
  AddMagnet(TypeMagnet::magnet, 0.5f);
  platform::engine::Object* coin = Coin({5, 1, 5});  // waits hidden (reveal is off while the test holds it back)
  // Clearing startNow holds back the reveal. The coin is about 7 units away, within the reach
  // shown by the cases above, so only its being hidden can keep the magnet off it.
  coin->GetComponent<ItemInformation>()->startNow = false;
  Tick(20);
  EXPECT_EQ(coin->GetComponent<MoveToMagnet>(), nullptr);
  EXPECT_EQ(core::Modules::coinPlayer, 0);
}

TEST_F(ItemScene, MagnetsScanTenTimesASecond) {
  auto* magnet = AddMagnet(TypeMagnet::magnet, 0.5f);
  // Two frames let the magnet start up, so the count is taken between two points of steady
  // running.
  Tick(2);
  const int before = magnet->scans;
  Tick(100);  // two seconds of physics steps
  // 100 steps of 0.02 s are 2 s, and 20 scans in that time is one every fifth step.
  EXPECT_EQ(magnet->scans - before, 20);
}

TEST_F(ItemScene, APulledCoinCountsOnceEvenIfTouched) {
  slide->speed = 0;
  core::Modules::useMagnet = true;
  AddMagnet(TypeMagnet::magnet, 0.05f);
  platform::engine::Object* coin = MakeItem(e, segment, core::TypeItems::coin, root->Position() + platform::engine::Vector3{5, 1, 3});
  Tick(6);
  ASSERT_NE(coin->GetComponent<MoveToMagnet>(), nullptr);
  // A coin that carries a pull is left to that pull, which counts it on arrival. If the touch
  // counted as well, the total would end at 2.
  hero->PickupItem(*coin);  // the runner meets it on its way in
  EXPECT_EQ(core::Modules::coinPlayer, 0);
  ASSERT_GT(TickUntil([&] { return !coin->ActiveSelf(); }, 400), 0);
  EXPECT_EQ(core::Modules::coinPlayer, 1);
  EXPECT_EQ(text->GetText(), "1");
  // The coin has arrived and is inactive; a late contact with it must not add to the total.
  hero->PickupItem(*coin);
  Tick(20);
  EXPECT_EQ(core::Modules::coinPlayer, 1);
}

// Coins pulled round after round, as a magnet does all run long: each pull at work is a component of
// its own, every coin counts once per round, and a later round is served from the memory the
// finished pulls gave back.
TEST_F(ItemScene, PullRoundsEachCountAndReuseTheFinishedPullsMemory) {
  slide->speed = 0;
  core::Modules::useMagnet = true;
  AddMagnet(TypeMagnet::magnet, 0.05f);  // slow enough that every coin is still on its way after the scan
  constexpr int kCoins = 12;
  std::vector<platform::engine::Object*> coins;
  for (int i = 0; i < kCoins; ++i) {
    // Lays the coins out four to a row in three rows, so i = 5 stands at x -0.5 and z 3. The
    // nearest row is 2 units ahead, too far to touch the runner, so only pulls can collect them.
    const platform::engine::Vector3 at{-1.5f + static_cast<float>(i % 4), 1, 2.0f + static_cast<float>(i / 4)};
    coins.push_back(MakeItem(e, segment, core::TypeItems::coin, root->Position() + at));
    coins.back()->GetComponent<ItemInformation>()->checkShowItems = false;
  }
  // Keeps only the addresses for comparison. The pulls behind them are gone by the next round, so
  // these pointers must not be followed.
  std::set<const MoveToMagnet*> firstRound;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < kCoins; ++i) {
      platform::engine::Object* coin = coins[static_cast<size_t>(i)];
      // The last round left the coins inactive at the place where they arrived; they are switched
      // on and laid out afresh so that every round starts alike.
      coin->SetActive(true);
      coin->SetPosition(root->Position() + platform::engine::Vector3{-1.5f + static_cast<float>(i % 4), 1, 2.0f + static_cast<float>(i / 4)});
    }
    Tick(6);
    std::set<const MoveToMagnet*> pulls;
    for (platform::engine::Object* coin : coins) {
      const auto* pull = coin->GetComponent<MoveToMagnet>();
      ASSERT_NE(pull, nullptr) << "every coin in reach is pulled";
      pulls.insert(pull);
    }
    // A set drops duplicates, so 12 entries for 12 coins prove that each one has a pull of its
    // own.
    EXPECT_EQ(pulls.size(), static_cast<size_t>(kCoins)) << "two coins share one pull";
    if (round == 0) {
      firstRound = pulls;
    } else {
      // An address from the first round shows that the freed memory is used again. Without that, a
      // magnet kept running would claim more memory with every coin.
      for (const MoveToMagnet* pull : pulls) EXPECT_TRUE(firstRound.count(pull)) << "a pull took new memory";
    }
    ASSERT_GT(TickUntil([&] { return std::none_of(coins.begin(), coins.end(), [](auto* c) { return c->ActiveSelf(); }); }, 400), 0);
    // The count is not reset between rounds, so it reads 12, 24 and 36. A coin missed or counted
    // twice in one round also upsets the later ones.
    EXPECT_EQ(core::Modules::coinPlayer, kCoins * (round + 1));
    for (platform::engine::Object* coin : coins) {
      EXPECT_EQ(coin->GetComponent<MoveToMagnet>(), nullptr);
      EXPECT_EQ(coin->Parent(), segment);
    }
  }
}

TEST_F(ItemScene, TheItemsDumpCountsWhatIsLiveOnTheRoadAndThePullsAtWork) {
  slide->speed = 0;
  // Taken before an item is laid, this shows that an empty road gives zeros and empty lists, with
  // the keys present.
  const platform::data::Json none = HighItemsController::ItemsReport(e);
  EXPECT_EQ(none["coins"], 0);
  EXPECT_EQ(none["pulled"], 0);
  EXPECT_TRUE(none["magnets"].empty());
  EXPECT_TRUE(none["panels"].empty());

  Coin(root->Position() + platform::engine::Vector3{0, 1, 6});
  Coin(root->Position() + platform::engine::Vector3{5, 1, 7});
  MakeItem(e, segment, core::TypeItems::coin, {0, 1, 30});  // never set up: not live
  Coin({-5, 1, 35})->SetActive(false);                // picked up
  MakeItem(e, segment, core::TypeItems::magnet, {0, 1.2f, 40})->GetComponent<ItemInformation>()->CallStart();
  MakeItem(e, segment, core::TypeItems::startTunner, {0, 2, 45})->GetComponent<ItemInformation>()->CallStart();
  platform::engine::Object* hidden = e.CreateObject("HiddenSegment");
  // Set up while its segment is still active, so the key's own flag stays on. Only the hidden
  // parent can keep it out of the count.
  MakeItem(e, hidden, core::TypeItems::key, {0, 1.2f, 45})->GetComponent<ItemInformation>()->CallStart();
  hidden->SetActive(false);  // a segment back in its pool
  AddMagnet(TypeMagnet::sneaker, 0.05f);
  const platform::data::Json road = HighItemsController::ItemsReport(e);
  EXPECT_EQ(road["coins"], 2);
  // Coins are counted under their own key, which leaves the magnet as the single entry here.
  EXPECT_EQ(road["items"], 1) << "the magnet; not the tunnel marker, nor the key of a hidden segment";
  ASSERT_EQ(road["magnets"].size(), 1u);
  EXPECT_EQ(road["magnets"][0]["typeMagnet"], 1);
  EXPECT_EQ(road["magnets"][0]["on"], root->Name());

  core::Modules::useMagnet = true;
  AddMagnet(TypeMagnet::magnet, 0.05f);
  // Six frames have to cover the reveal of the two near coins as well as a scan, because a hidden
  // coin is not pulled.
  Tick(6);
  const platform::data::Json pulling = HighItemsController::ItemsReport(e);
  EXPECT_EQ(pulling["pulled"], 2) << "both live coins lie within the magnet's radius";
  EXPECT_EQ(pulling["magnets"].size(), 2u);
}

TEST_F(ItemScene, AMagnetThatGoesDropsItsCoinUncounted) {
  slide->speed = 0;
  // The magnet gets an object of its own under the runner, so it can be destroyed without taking
  // the runner with it.
  platform::engine::Object* holder = e.CreateObject("MagnetModel", root);
  auto* magnet = holder->AddComponent<MagnetController>();
  // Slow enough that the coin is still far from arriving when the magnet goes.
  magnet->speedMove = 0.01f;
  platform::engine::Object* coin = MakeItem(e, segment, core::TypeItems::coin, root->Position() + platform::engine::Vector3{5, 1, 3});
  Tick(6);
  ASSERT_NE(coin->GetComponent<MoveToMagnet>(), nullptr);
  e.Destroy(holder);
  Tick(3);
  // The coin is retired and handed back to its segment, since the pull has lost what it was moving
  // towards. The pull has not arrived, so nothing is counted.
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_EQ(coin->Parent(), segment);
  EXPECT_EQ(core::Modules::coinPlayer, 0);
}

// ---- the flight trail and the effects ----

class TrailScene : public core::test::GameFixture {
 public:
  // This scene has no runner, road or settings store; the flight flags in Modules are all that
  // drives the trail. mainCharacter is cleared because the static could still point into another
  // test's engine.
  void SetUp() override {
    core::Modules::ResetGame();
    core::Modules::gameGuide = "NO";
    core::Modules::mainCharacter = nullptr;
    core::Modules::statusGame = core::StatusGame::play;
    pool = e.CreateObject("PoolOthers");
    trail = pool->AddComponent<HighItemsController>();
    for (int i = 0; i < 40; ++i) {
      platform::engine::Object* coin = MakeItem(e, pool, core::TypeItems::coin, {0, 0, 0});
      coin->GetComponent<ItemInformation>()->heightItem = true;
      coin->SetActive(false);
      trail->listCoins.push_back(coin);
    }
    // One step covers 1.001 units, so five cover 5.005 and cross the 5-unit spacing on the fifth
    // step even if float rounding loses a little. The coins are children of the pool and slide
    // with it.
    pool->AddComponent<Slide>()->speed = 50.05f;  // a hair over one unit per physics step
    platform::engine::Random::Global().Seed(3);
  }
  void AddItems(core::TypeItems kind, int count) {
    for (int i = 0; i < count; ++i) {
      platform::engine::Object* item = MakeItem(e, pool, kind, {0, 0, 0});
      item->GetComponent<ItemInformation>()->heightItem = true;
      item->SetActive(false);
      trail->listItems.push_back(item);
    }
  }
  // Steps until `coins` trail coins have been placed; the x of each one, in order.
  std::vector<float> Fly(int coins) {
    // Returns fewer entries than asked for if the step limit runs out first, so callers that
    // depend on the number check the size.
    std::vector<float> xs;
    int lastIndex = -1;
    int lastRun = -1;
    // A coin falls due about every five steps. Allowing six for each, plus 20, gives 1220 steps
    // for 200 coins where about 1000 are needed, and ends the loop if the trail stalls.
    for (int step = 0; step < coins * 6 + 20 && static_cast<int>(xs.size()) < coins; ++step) {
      e.Frame(test::kStep);
      if (trail->oldIndexCoins != lastIndex || trail->runCoinLane != lastRun) {
        platform::engine::Object* coin = trail->listCoins[trail->oldIndexCoins];
        // A change of index or lane count alone does not prove a placement. A coin just placed is
        // active and at most one step of 1.001 from farMaxItems, hence the 1.01.
        if (coin->ActiveSelf() && std::fabs(coin->Position().z - trail->farMaxItems) < 1.01f) {
          xs.push_back(coin->Position().x);
          EXPECT_FLOAT_EQ(coin->Position().y, trail->heighItems);
        }
        lastIndex = trail->oldIndexCoins;
        lastRun = trail->runCoinLane;
      }
    }
    return xs;
  }

  platform::engine::Engine e;
  platform::engine::Object* pool = nullptr;
  HighItemsController* trail = nullptr;
};

TEST_F(TrailScene, TheTrailZigzagsBetweenTheMiddleAndASideLane) {
  core::Modules::useRocket = true;
  const std::vector<float> xs = Fly(200);
  ASSERT_EQ(xs.size(), 200u);
  // Runs of one lane, each turn through one coin halfway between the two lanes.
  std::vector<std::pair<float, int>> runs;
  for (float x : xs) {
    // Comparing floats exactly works here because the coins of one run are given the same lane
    // value; the smallest change starts a new entry.
    if (runs.empty() || runs.back().first != x) runs.push_back({x, 0});
    runs.back().second += 1;
  }
  ASSERT_GE(runs.size(), 7u);
  EXPECT_EQ(runs[0].first, 0.0f);
  EXPECT_GE(runs[0].second, 15);
  EXPECT_LE(runs[0].second, 29);
  // Even entries are lanes and odd ones the single coins between them, so the loop moves in twos.
  // A turn from 0 to 5, for example, passes through one coin at 2.5.
  for (size_t i = 1; i + 1 < runs.size(); i += 2) {
    const float before = runs[i - 1].first, between = runs[i].first, after = runs[i + 1].first;
    EXPECT_EQ(runs[i].second, 1) << "one transition coin";
    // Exactly one of the two neighbours has to be the middle lane, which rules out a jump straight
    // from one side to the other.
    EXPECT_TRUE((before == 0) != (after == 0)) << "middle and side lanes alternate";
    EXPECT_FLOAT_EQ(between, (before + after) * 0.5f);
    // The last run may be cut short by the end of the 200 coins, so its length is not checked.
    if (i + 2 < runs.size()) {
      // The transition coin opens the next run: with it, a run is 15 to 29 coins.
      EXPECT_GE(runs[i + 1].second + 1, 15);
      EXPECT_LE(runs[i + 1].second + 1, 29);
    }
  }
  std::set<float> sides;
  for (const auto& r : runs) sides.insert(r.first);
  EXPECT_TRUE(sides.count(5.0f) || sides.count(-5.0f));
}

TEST_F(TrailScene, TrailCoinsAreFiveUnitsApartAndHiddenWhenTheFlightEnds) {
  core::Modules::useRocket = true;
  Fly(6);
  std::vector<float> zs;
  for (platform::engine::Object* c : trail->listCoins) {
    if (c->ActiveSelf()) zs.push_back(c->Position().z);
  }
  std::sort(zs.begin(), zs.end());
  ASSERT_GE(zs.size(), 5u);
  // Once sorted, neighbours differ by the spacing itself. The tolerance of 0.01 leaves room for
  // the 0.005 by which five steps overshoot.
  for (size_t i = 1; i < zs.size(); ++i) EXPECT_NEAR(zs[i] - zs[i - 1], 5.0f, 0.01f);
  core::Modules::useRocket = false;
  // One frame after the flag drops, the whole trail has to be gone, including the coins still
  // ahead.
  e.Frame(test::kStep);
  for (platform::engine::Object* c : trail->listCoins) EXPECT_FALSE(c->ActiveSelf());
  EXPECT_TRUE(trail->lockAllItem);
}

TEST_F(TrailScene, ATrampolineJumpAlwaysGetsPowerUpsBesideTheEighthCoin) {
  // Four power-ups are on offer and two are expected, one in each side lane. percentItems is left
  // alone, because a trampoline jump does not depend on that chance.
  AddItems(core::TypeItems::magnet, 2);
  AddItems(core::TypeItems::jetpack, 2);
  core::Modules::useJumper = true;
  Fly(8);
  std::vector<float> lanes;
  for (platform::engine::Object* item : trail->listItems) {
    if (item->ActiveSelf()) lanes.push_back(item->Position().x);
  }
  std::sort(lanes.begin(), lanes.end());
  ASSERT_EQ(lanes.size(), 2u);
  EXPECT_FLOAT_EQ(lanes[0], -5.0f);
  EXPECT_FLOAT_EQ(lanes[1], 5.0f);
}

TEST_F(TrailScene, FlightsAreNeverOfferedBesideTheTrailInFlight) {
  AddItems(core::TypeItems::jetpack, 2);
  AddItems(core::TypeItems::hoverbike, 2);
  // At 100 percent chance cannot explain an empty result, so if nothing appears beside 60 coins,
  // these two kinds were refused.
  trail->percentItems = 100;
  core::Modules::useRocket = true;
  Fly(60);
  for (platform::engine::Object* item : trail->listItems) EXPECT_FALSE(item->ActiveSelf());
}

platform::engine::Object* MakeEffect(platform::engine::Engine& e, platform::engine::Object* parent) {
  platform::engine::Object* o = e.CreateObject("Effect", parent);
  o->AddComponent<PlayParticle>();
  auto* particles = e.CreateObject("Particles", o)->AddComponent<platform::particles::ParticleSystem>();
  particles->looping = false;
  particles->playOnAwake = false;
  // With emission over after 0.3 s and particles that live 0.1 s, the effect is finished after 0.4
  // s, or 20 frames. The test below waits 40.
  particles->duration = 0.3f;
  particles->startLifetime = {0.1f, 0.1f};
  particles->Stop();
  return o;
}

TEST_F(TrailScene, PickupEffectsComeFromThePoolAndAreReused) {
  core::Modules::statusGame = core::StatusGame::menu;
  platform::engine::Object* first = MakeEffect(e, pool);
  platform::engine::Object* second = MakeEffect(e, pool);
  trail->listParEatCoins = {first, second};
  e.Frame(test::kStep);
  trail->PlayEffectEatCoins({1, 2, 3});
  trail->PlayEffectEatCoins({4, 5, 6});
  // Both effects are busy. The call must neither make a third one nor move one that is playing,
  // which the positions below confirm.
  trail->PlayEffectEatCoins({7, 8, 9});  // none free: nothing
  EXPECT_TRUE(first->GetComponent<PlayParticle>()->IsPlay());
  EXPECT_TRUE(second->GetComponent<PlayParticle>()->IsPlay());
  EXPECT_EQ(first->Position().x, 1.0f);
  EXPECT_EQ(second->Position().x, 4.0f);
  for (int i = 0; i < 40; ++i) e.Frame(test::kStep);
  EXPECT_FALSE(first->GetComponent<PlayParticle>()->IsPlay());
  trail->PlayEffectEatCoins({7, 8, 9});
  EXPECT_EQ(first->Position().x, 7.0f) << "the first free effect is used again";
  // The 40 trail coins and the two effects make up the 42.
  EXPECT_EQ(pool->ChildCount(), 42u) << "nothing made";
}

TEST_F(TrailScene, AGlintFollowsItsCoinWithoutJoiningItAndIsFreedWhenTheCoinGoes) {
  core::Modules::statusGame = core::StatusGame::menu;
  platform::engine::Object* glint = e.CreateObject("Glint", pool);
  auto* particles = glint->AddComponent<platform::particles::ParticleSystem>();
  particles->playOnAwake = false;
  particles->Stop();
  trail->listParCoins = {glint};
  e.Frame(test::kStep);
  platform::engine::Object* segment = e.CreateObject("Segment");
  platform::engine::Object* coin = e.CreateObject("SceneCoin", segment);
  coin->SetLocalPosition({5, 1, 30});
  trail->PlayEffectCoin(coin);
  EXPECT_EQ(glint->Parent(), pool) << "the glint stays on the pool";
  EXPECT_EQ(coin->ChildCount(), 0u);
  EXPECT_TRUE(particles->IsPlaying());
  // Moves the parent only. The coin goes from z 30 to 20 through its segment, so the glint has to
  // follow the world position and not the local one.
  segment->SetPosition({0, 0, -10});  // the road moves the coin
  e.Frame(test::kStep);
  EXPECT_FLOAT_EQ(glint->Position().x, 5);
  EXPECT_FLOAT_EQ(glint->Position().z, 20);
  trail->PlayEffectCoin(e.CreateObject("Other"));  // the only glint is busy: nothing, and no fault
  EXPECT_FLOAT_EQ(glint->Position().z, 20);
  // Switching the coin off frees the glint; the first case of the table below needs it free at
  // once.
  coin->SetActive(false);
  e.Frame(test::kStep);

  struct Gone {
    const char* what;
    void (*take)(platform::engine::Engine&, platform::engine::Object* coin);
  };
  // In the first case the coin's own flag stays on while its parent is hidden; in the second the
  // coin is destroyed, so the glint must not go on using a pointer to it.
  const Gone table[] = {
      {"its segment hidden", [](platform::engine::Engine&, platform::engine::Object* c) { c->Parent()->SetActive(false); }},
      {"destroyed with its scene", [](platform::engine::Engine& en, platform::engine::Object* c) { en.Destroy(c->Parent()); }},
  };
  for (const Gone& g : table) {
    platform::engine::Object* road = e.CreateObject("Road");
    platform::engine::Object* next = e.CreateObject("Coin", road);
    trail->PlayEffectCoin(next);
    e.Frame(test::kStep);
    // Reports the failure and moves on instead of asserting, so the other way of losing a coin is
    // still tested.
    if (!particles->IsPlaying()) {
      ADD_FAILURE() << g.what << ": the glint was not free for the next coin";
      continue;
    }
    g.take(e, next);
    e.Frame(test::kStep);
    e.Frame(test::kStep);  // a destroyed coin is freed at the end of its frame
    EXPECT_FALSE(particles->IsPlaying()) << g.what << ": the glint stops with its coin";
  }
}

// ---- the count-up text ----

TEST(EffectUpScoreTest, ACountToAThousandRisesByAHundredAStepAndEndsExact) {
  platform::engine::Engine e;
  platform::engine::Object* o = e.CreateObject("Score");
  auto* text = o->AddComponent<platform::ui::Text>();
  text->fontSize = 20;
  text->SetColor({1, 1, 1, 1});
  auto* effect = o->AddComponent<EffectUpScore>();
  // Lets the components start before the effect is triggered.
  e.Frame(test::kStep);
  effect->StartEffect(1000);
  std::vector<std::string> shown;
  int biggest = 0;
  // The limit of 20 steps ends the loop if mesEffect never clears; the check after it then fails.
  for (int i = 0; i < 20 && effect->mesEffect; ++i) {
    e.Frame(test::kStep);
    shown.push_back(text->GetText());
    biggest = std::max(biggest, text->fontSize);
  }
  EXPECT_FALSE(effect->mesEffect);
  ASSERT_EQ(shown.size(), 12u) << "5 growing, a turn, 5 shrinking and the closing step";
  EXPECT_EQ(shown[0], "100");
  EXPECT_EQ(shown[4], "500");
  EXPECT_EQ(shown.back(), "1000");
  // Twelve steps of 100 would come to 1200, so the shown value has to be held at the target while
  // the text finishes shrinking.
  for (const std::string& value : shown) EXPECT_LE(std::stoi(value), 1000) << "never past the target";
  // Five growing steps take the font from 20 to 25, one point each, and the shrinking steps have
  // to bring it back to exactly 20.
  EXPECT_EQ(biggest, 25);
  EXPECT_EQ(text->fontSize, 20);
  EXPECT_EQ(text->GetColor(), (platform::engine::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace runner::test
