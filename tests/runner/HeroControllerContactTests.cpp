// The runner's contacts: how a contact reads, side hits that stumble and throw the runner back (the
// side walls too), frontal crashes and the continuation offer that follows each kind, the chaser's
// distance steps, the hoverboard that absorbs a crash, and a fall off a raised block.

#include "core/TypeItems.h"
#include "platform/physics/Collision.h"
#include "runner/BarrierController.h"
#include "runner/BarrierInformation.h"
#include "runner/ItemInformation.h"
#include "tests/runner/HeroControllerTests.h"

#include <algorithm>
#include <string>

namespace runner::test {
namespace {

using platform::engine::Vector3;

// Stands in for the continuation dialog: counts the offers it is asked to start.
class SaveMeProbe : public platform::engine::Behaviour<SaveMeProbe> {
 public:
  static constexpr const char* kClassName = "HeroTestSaveMe";
  static void Register(platform::engine::ClassBuilder<SaveMeProbe>& b) {
    // Registered by name so the offer can be started on whatever component sits on the box,
    // without the runner knowing this type.
    b.Method("StartShowMessage", &SaveMeProbe::StartShowMessage);
  }
  void StartShowMessage() { ++offers; }
  int offers = 0;
};

// Adds to the hero scene what contacts act on: a hidden offer box with a counting probe,
// obstacles, and a chaser whose distance is kept in core::Modules::distanceEnemy. The tests read
// that distance as 2 for far, 1 after a stumble and 0 when the runner is caught. One tick is a
// fiftieth of a second, so 50 ticks make a second.
class Contacts : public HeroScene {
 public:
  void SetUp() override {
    // The base comes first, since the engine and the hero used below are set up there.
    HeroScene::SetUp();
    box = e.CreateObject("SaveMeBox");
    // Starts hidden, so a test can tell from ActiveSelf whether an offer has opened it.
    box->SetActive(false);
    probe = box->AddComponent<SaveMeProbe>();
    core::Modules::mesSaveMeBox = box;
    core::Modules::useSkis = false;
    core::Modules::distanceEnemy = 2;  // the chaser far behind
    // A pending UpdateFarEnemy call would change distanceEnemy in the middle of a test that counts
    // the chaser's steps.
    hero->CancelInvoke("UpdateFarEnemy");
  }
  void TearDown() override {
    // The static pointer is cleared before the base takes the scene down, so it does not outlast
    // the box.
    core::Modules::mesSaveMeBox = nullptr;
    HeroScene::TearDown();
  }

  // A solid obstacle; `moving` ones ride on the road towards the runner.
  platform::engine::Object* Obstacle(const std::string& name, Vector3 position, Vector3 size, bool moving, TypeFalling falling,
                           TypeBarrier kind = TypeBarrier::normal) {
    // The name "ZOD-Barrier" matters: the same kind of box made with "Default" is ignored when the
    // runner meets it head-on.
    platform::engine::Object* o = MakeBox(e, name, position, size, "ZOD-Barrier", moving);
    auto* info = o->AddComponent<BarrierInformation>();
    info->typeFalling = falling;
    info->typeBarrier = kind;
    // The road carries what is in its tiles towards the runner; an obstacle left out of the list
    // keeps its place.
    if (moving) road->tiles.push_back(o);
    return o;
  }
  // A train standing in lane 1 along the runner.
  platform::engine::Object* TrainBeside() { return Obstacle("Train", {5, 2.25f, 0}, {3.2f, 4.5f, 40}, false, TypeFalling::back); }
  // Returns at the start of the bounce, not at its end, so callers can look at the state in
  // between or call Settle to finish it. The train is 3.2 wide around x = 5, so its near side is
  // at 3.4 and the runner is stopped short of the lane.
  void SwipeIntoTrain() {
    hero->MoveRight(false);
    ASSERT_GT(TickUntil([&] { return hero->mesStartBack; }, 30), 0) << "thrown back before reaching lane 1";
  }

  platform::engine::Object* box = nullptr;
  SaveMeProbe* probe = nullptr;
};

// ---- reading a contact ----

struct ReadCase {
  const char* name;
  Vector3 point;          // the last contact point, from the runner's feet
  Vector3 at;             // the object, from the runner's feet
  Vector3 size;
  bool info;              // it carries a BarrierInformation
  TypeBarrier kind;
  // A wall flag decides the side by itself, whatever the contact point says.
  bool wallLeft, wallRight;
  bool rolling;
  // Leaves the contact list empty; the result is then frontal, or the wall's side if a wall flag
  // is set.
  bool noPoints;
  TypeCollider expected;
};

class ReadContact : public Contacts, public ::testing::WithParamInterface<ReadCase> {};

// Hands a contact built by hand straight to ClassifyContact, so the reading is tested without a
// physics step or the crash handling that would follow it.
TEST_P(ReadContact, ClassifiesByTheLastPointInTheRunnersVolume) {
  const ReadCase& c = GetParam();
  // The roll comes before the feet are measured, because it changes which heights count as floor.
  if (c.rolling) {
    hero->MoveDown(false);
    ASSERT_TRUE(hero->isDown);
  }
  const Vector3 feet = Position();
  platform::engine::Object* other = e.CreateObject("Other");
  // Object and contact point are both given relative to the feet, so the cases do not depend on
  // where the scene puts the runner.
  other->SetPosition(feet + c.at);
  other->SetLocalScale(c.size);
  if (c.info) {
    auto* info = other->AddComponent<BarrierInformation>();
    info->typeBarrier = c.kind;
    info->isWallLeft = c.wallLeft;
    info->isWallRight = c.wallRight;
  }
  platform::physics::Collision contact;
  contact.object = other;
  if (!c.noPoints) {
    contact.contacts.push_back({feet + Vector3{9, 9, 9}, {}, 0, nullptr, nullptr});  // only the last one counts
    contact.contacts.push_back({feet + c.point, {}, 0, nullptr, nullptr});
  }
  EXPECT_EQ(hero->ClassifyContact(contact), c.expected) << c.name;
}

constexpr TypeBarrier kNormal = TypeBarrier::normal;
constexpr Vector3 kUnit{1, 1, 1};

// Several rows form pairs that differ in one thing. A point 0.05 up and 0.5 ahead is frontal on a
// train but floor on a neverFall ramp. A point 0.3 up is frontal when standing and floor when
// rolling. A side point at x = 0.5 reads as right for an object at x = 3, whose near face is at
// 1.5, but as frontal for one at x = 1, which spans -0.5 to 2.5 and so covers the runner's own
// line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadContact,
    ::testing::Values(
        ReadCase{"ground", {0, 0, 0}, {0, -0.5f, 0}, {16, 1, 10}, false, kNormal, false, false, false, false, TypeCollider::bottom},
        ReadCase{"train_roof", {0, 0, 0}, {0, -2.25f, 0}, {3.2f, 4.5f, 20}, true, kNormal, false, false, false, false,
                 TypeCollider::bottom},
        ReadCase{"train_side_below_its_roof", {0, 0.05f, 0.5f}, {0, 2.25f, 10}, {3.2f, 4.5f, 20}, true, kNormal, false, false,
                 false, false, TypeCollider::front},
        ReadCase{"ramp_low_end", {0, 0.05f, 0.5f}, {0, 2.25f, 5}, {3.2f, 4.5f, 10}, true, TypeBarrier::neverFall, false, false,
                 false, false, TypeCollider::bottom},
        ReadCase{"left_side", {-0.5f, 0.9f, 0}, {-3, 2, 0}, {3, 4, 20}, true, kNormal, false, false, false, false,
                 TypeCollider::left},
        ReadCase{"right_side", {0.5f, 0.9f, 0}, {3, 2, 0}, {3, 4, 20}, true, kNormal, false, false, false, false,
                 TypeCollider::right},
        ReadCase{"side_in_the_lane_left", {0.5f, 0.9f, 0}, {1, 2, 3}, {3, 4, 2}, true, kNormal, false, false, false, false,
                 TypeCollider::front},
        ReadCase{"straight_ahead", {0, 0.9f, 0.5f}, {0, 1, 2}, kUnit, true, kNormal, false, false, false, false,
                 TypeCollider::front},
        ReadCase{"straight_ahead_without_info", {0, 0.9f, 0.5f}, {0, 1, 2}, kUnit, false, kNormal, false, false, false, false,
                 TypeCollider::front},
        ReadCase{"already_behind", {0, 0.9f, -0.5f}, {0, 1, -2}, kUnit, true, kNormal, false, false, false, false,
                 TypeCollider::bottom},
        ReadCase{"ramp_in_its_lane", {0, 0.9f, 0.5f}, {0, 1, 2}, kUnit, true, TypeBarrier::neverFall, false, false, false, false,
                 TypeCollider::bottom},
        ReadCase{"ramp_in_another_lane", {0, 0.9f, 0.5f}, {5, 1, 2}, kUnit, true, TypeBarrier::neverFall, false, false, false,
                 false, TypeCollider::front},
        ReadCase{"standing_knee_height", {0, 0.3f, 0.5f}, {0, 1, 2}, kUnit, false, kNormal, false, false, false, false,
                 TypeCollider::front},
        ReadCase{"rolling_knee_height_is_floor", {0, 0.3f, 0.5f}, {0, 1, 2}, kUnit, false, kNormal, false, false, true, false,
                 TypeCollider::bottom},
        ReadCase{"slowing_from_above", {0, 0, 0}, {0, -0.5f, 0}, kUnit, true, TypeBarrier::slowSpeed, false, false, false, false,
                 TypeCollider::slower},
        ReadCase{"always_fall_from_above", {0, 0, 0}, {0, -0.5f, 0}, kUnit, true, TypeBarrier::alwaysFall, false, false, false,
                 false, TypeCollider::front},
        ReadCase{"always_fall_wall", {0, 0, 0}, {0, -0.5f, 0}, kUnit, true, TypeBarrier::alwaysFall, false, true, false, false,
                 TypeCollider::right},
        ReadCase{"left_wall_from_the_front", {0, 0.9f, 0.5f}, {-4, 2, 2}, {1, 4, 5}, true, kNormal, true, false, false, false,
                 TypeCollider::left},
        ReadCase{"left_wall_at_the_feet", {-0.5f, 0, 0}, {-4, 2, 0}, {1, 4, 5}, true, kNormal, true, false, false, false,
                 TypeCollider::left},
        ReadCase{"right_wall_from_above", {0, 0, 0}, {4, -0.5f, 0}, {1, 4, 5}, true, kNormal, false, true, false, false,
                 TypeCollider::right},
        ReadCase{"no_points_is_frontal", {}, {0, 1, 2}, kUnit, true, kNormal, false, false, false, true, TypeCollider::front},
        ReadCase{"no_points_wall", {}, {-4, 1, 2}, kUnit, true, kNormal, true, false, false, true, TypeCollider::left}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, OutsideThePlayAContactOnlyRemembersTheSurface) {
  core::Modules::statusGame = core::StatusGame::menu;
  platform::engine::Object* other = Obstacle("Ahead", {0, 1, 3}, kUnit, false, TypeFalling::front);
  platform::physics::Collision contact;
  contact.object = other;
  contact.contacts.push_back({Position() + Vector3{0, 0.9f, 0.5f}, {}, 0, nullptr, nullptr});
  // A marker value that this contact would not produce, so a reading that did take place would
  // show.
  hero->typeCollider = TypeCollider::top;
  hero->OnCollisionEnter(contact);
  EXPECT_EQ(hero->checkEnterExitCol, other->InstanceId());
  EXPECT_EQ(hero->typeCollider, TypeCollider::top) << "nothing is read";
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::menu);
}

// ---- crashes ----

TEST_F(Contacts, RunningIntoAnObstacleCrashesAndTheOfferFollowsASecondLater) {
  Obstacle("Block", {0, 1.5f, 8}, {3, 3, 1}, true, TypeFalling::front);
  ASSERT_GT(TickUntil([] { return core::Modules::statusGame == core::StatusGame::over; }, 60), 0);
  // Stops the road so that the block and the rest of it stay put while the offer is awaited.
  road->speed = 0;
  EXPECT_EQ(hero->typeCollider, TypeCollider::front);
  EXPECT_EQ(hero->statusHero, StatusHero::fallA);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieFront);
  EXPECT_FALSE(box->ActiveSelf());
  // 45 ticks are 0.9 s, just short of the one second delay; the 10 that follow make 1.1 s. The 200
  // after that would expose a repeating call.
  Tick(45);
  EXPECT_EQ(probe->offers, 0) << "not before the crash has played";
  Tick(10);
  EXPECT_EQ(probe->offers, 1);
  EXPECT_TRUE(box->ActiveSelf());
  Tick(200);
  EXPECT_EQ(probe->offers, 1) << "offered once";
}

TEST_F(Contacts, AFrontalContactWithSomethingThatIsNoObstacleIsIgnored) {
  // Same place and size as the block that crashes the runner in the test before, differing in name
  // and in "Default", and without a BarrierInformation.
  road->tiles.push_back(MakeBox(e, "Crate", {0, 1.5f, 8}, {3, 3, 1}, "Default", true));
  Tick(30);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
}

struct CrashCase {
  TypeFalling kind;
  StatusHero status;
  TypeAniRun clip;
  // Seconds from the crash to the offer.
  float delay;
};

class Crash : public Contacts, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(Crash, EachKindHasItsClipStateAndDelayBeforeTheOffer) {
  const CrashCase c = GetParam();
  platform::engine::Object* challenge = e.CreateObject("Challenge");
  core::Modules::panelChallenge = challenge;
  // Calls the crash directly, so the kind is exactly the one in the case and no contact has to be
  // read first.
  hero->ColliderWithBarrier(c.kind);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::over);
  EXPECT_EQ(hero->statusHero, c.status);
  EXPECT_EQ(hero->mesAniRunNow, c.clip);
  EXPECT_FALSE(challenge->ActiveSelf());
  // Being caught is the one kind that brings the chaser all the way in; the others leave the
  // distance at the 2 set by the fixture.
  EXPECT_EQ(core::Modules::distanceEnemy, c.kind == TypeFalling::policeCatch ? 0 : 2);
  // Thrown into the scenery, the camera snaps after the runner with a follow time of 0.01; the
  // other kinds keep the normal one.
  EXPECT_EQ(camera->timeFollow, c.kind == TypeFalling::backScene ? 0.01f : camera->originTimeFollow);
  // Fifty ticks per second, checked three ticks either side of the moment: a delay of 2 s gives
  // 100, so no offer at 97 and one at 103.
  const int frames = static_cast<int>(c.delay * 50);
  Tick(frames - 3);
  EXPECT_EQ(probe->offers, 0);
  Tick(6);
  EXPECT_EQ(probe->offers, 1);
  // The panel belongs to this test's engine while the pointer is static, so it is cleared before
  // the scene goes.
  core::Modules::panelChallenge = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Kinds, Crash,
                         ::testing::Values(CrashCase{TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront, 1},
                                           CrashCase{TypeFalling::back, StatusHero::fallA, TypeAniRun::dieBack, 1},
                                           CrashCase{TypeFalling::backScene, StatusHero::fallB, TypeAniRun::dieBackScene, 2},
                                           CrashCase{TypeFalling::policeCatch, StatusHero::fallC, TypeAniRun::dieCatch, 3}));

TEST_F(Contacts, ThrownIntoTheSceneryTheGlassCracksOnceTheCrashHasPlayed) {
  platform::engine::Object* glass = e.CreateObject("CrackGlass");
  glass->SetActive(false);
  core::Modules::panelCrackGlass = glass;
  hero->ColliderWithBarrier(TypeFalling::backScene);
  Tick(2);
  EXPECT_TRUE(glass->ActiveSelf());
  // The crash itself set the follow time to 0.01, so this shows that it was put back and not
  // merely left alone.
  EXPECT_EQ(camera->timeFollow, camera->originTimeFollow) << "the camera follows normally again";
  core::Modules::panelCrackGlass = nullptr;
}

TEST_F(Contacts, TheCameraComesBackToTheRunnerAndTheGateItFollowedGoes) {
  platform::engine::Object* gate = e.CreateObject("Gate");
  // The id is taken while the gate exists; after the frame is finished the pointer can no longer
  // be used to ask about it.
  const int gateId = gate->InstanceId();
  hero->itemCamera = gate;
  camera->SetObjectFollow(gate);
  camera->timeFollow = 0.5f;
  // Called by name, which also proves that the method is registered for timed or named calls.
  ASSERT_TRUE(hero->CallMethod("SetBackObjectFollow"));
  EXPECT_EQ(camera->objectFollow, root);
  EXPECT_EQ(camera->timeFollow, camera->originTimeFollow);
  EXPECT_EQ(hero->itemCamera, nullptr);
  e.FinishFrame();
  EXPECT_EQ(e.FindObjectById(gateId), nullptr) << "the gate is destroyed";
  hero->SetBackObjectFollow();  // nothing left to destroy
}

TEST_F(Contacts, OnlineTheCrashLeavesTheRoomInsteadOfOffering) {
  core::Modules::startViewOnline = true;
  hero->ColliderWithBarrier(TypeFalling::back);
  // A back crash would make its offer after 50 ticks, so 60 are enough to show that none comes.
  Tick(60);
  EXPECT_EQ(probe->offers, 0);
  EXPECT_FALSE(box->ActiveSelf());
  core::Modules::startViewOnline = false;
}

TEST_F(Contacts, ADecidedRaceStopsTheRunnerForGoodAndNothingCrashesIt) {
  hero->SetStopGame();
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::stop);
  EXPECT_EQ(hero->statusHero, StatusHero::fallB);
  EXPECT_FALSE(hero->IsInvoking());
  // A front crash would set fallA and the status over. Both staying as SetStopGame left them shows
  // that the call was turned away, and the same holds for a direct call to ShowBoxSaveMe.
  hero->ColliderWithBarrier(TypeFalling::front);
  hero->ShowBoxSaveMe();
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::stop);
  EXPECT_EQ(hero->statusHero, StatusHero::fallB);
  EXPECT_EQ(probe->offers, 0);
}

TEST_F(Contacts, OnTheBonusRoadACrashDoesNotEndTheRun) {
  core::Modules::useBonus = true;
  hero->ColliderWithBarrier(TypeFalling::front);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::bonusEffect) << "the bonus road closes instead";
  EXPECT_TRUE(hero->overBonusRoad);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  // Checks the timer rather than waiting: with no pending call there can be no offer later from
  // this crash.
  EXPECT_FALSE(hero->IsInvoking("ShowBoxSaveMe"));
  core::Modules::useBonus = false;
}

// ---- side hits, stumbles and the chaser ----

TEST_F(Contacts, ASideHitStumblesAndThrowsTheRunnerBackToItsLane) {
  platform::engine::Object* train = TrainBeside();
  SwipeIntoTrain();
  EXPECT_EQ(hero->typeCollider, TypeCollider::right);
  EXPECT_EQ(core::Modules::distanceEnemy, 1) << "the chaser closes in";
  // The factor is 0 from the hit until the bounce is over and then returns to 1, so the world does
  // not slide past while the runner is thrown sideways.
  EXPECT_EQ(core::Modules::speedAddMoreUse, 0.0f) << "the road stands still during the bounce";
  EXPECT_NE(std::find(hero->listCollCheck.begin(), hero->listCollCheck.end(), train->GetComponent<platform::physics::BoxCollider>()),
            hero->listCollCheck.end());
  ASSERT_GT(TickUntil([&] { return hero->doneBackHero; }), 0);
  // Compared exactly: the end of the bounce has to put the runner on the lane's centre, not merely
  // near it, or small errors would add up over many hits.
  EXPECT_EQ(Position().x, 0.0f);
  EXPECT_EQ(core::Modules::speedAddMoreUse, 1.0f);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
  EXPECT_EQ(hero->numberLaneOld, 0);
}

TEST_F(Contacts, TheSideWallThrowsTheRunnerBackFromTheOuterLane) {
  for (const int side : {-1, 1}) {
    // The wall is 1 wide around 9, so its inner face is at 8.5, beyond the outer lane at 5.
    platform::engine::Object* wall = Obstacle("Wall", {9.0f * static_cast<float>(side), 2, 0}, {1, 4, 40}, false, TypeFalling::back);
    auto* info = wall->GetComponent<BarrierInformation>();
    info->isWallLeft = side < 0;
    info->isWallRight = side > 0;
    info->supportSkis = info->neverDestroy = true;
    Tick();
    GoToLane(side);
    // Set again for each side: the first hit leaves the distance at 1, and a second stumble from
    // there would count as the catch and end the run.
    core::Modules::distanceEnemy = 2;
    side < 0 ? hero->MoveLeft(false) : hero->MoveRight(false);
    ASSERT_GT(TickUntil([&] { return hero->mesStartBack; }, 30), 0) << side;
    EXPECT_EQ(hero->typeCollider, side < 0 ? TypeCollider::left : TypeCollider::right);
    Settle();
    EXPECT_EQ(Position().x, 5.0f * static_cast<float>(side)) << "back on the outer lane";
    EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
    EXPECT_EQ(core::Modules::distanceEnemy, 1);
    // The wall is put away before going back to the middle, so the other side is tested with its
    // own wall alone.
    wall->SetActive(false);
    GoToLane(0);
  }
}

TEST_F(Contacts, AWallGoingOnIntoTheNextSegmentIsOneHitNotTwo) {
  // The runner meets the walls of two segments at once where they join.
  for (const float z : {-2.5f, 2.5f}) {
    // Each wall is 5 long, one reaching from z = -5 to 0 and the other from 0 to 5, so they meet
    // at z = 0 beside the runner. Counted as two hits, they would take the distance from 2 to 0
    // and end the run.
    platform::engine::Object* wall = Obstacle("Wall", {-9, 6, z}, {1, 12, 5}, false, TypeFalling::back);
    wall->GetComponent<BarrierInformation>()->isWallLeft = true;
  }
  GoToLane(-1);
  core::Modules::distanceEnemy = 2;
  hero->MoveLeft(false);
  ASSERT_GT(TickUntil([&] { return hero->mesStartBack; }, 30), 0);
  Settle();
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
  EXPECT_EQ(core::Modules::distanceEnemy, 1) << "one stumble";
  EXPECT_EQ(Position().x, -5.0f);
}

TEST_F(Contacts, HittingTheOtherSideWhileThrownBackIsACrash) {
  TrainBeside();
  SwipeIntoTrain();
  // The hit was on the right, so the runner is now being thrown to the left; the next contact
  // therefore has to come from the left.
  ASSERT_EQ(hero->sightCheckBack, -1);
  platform::engine::Object* other = Obstacle("Other", {-3, 2, 0}, {1, 4, 4}, false, TypeFalling::back);
  platform::physics::Collision contact;
  contact.object = other;
  contact.contacts.push_back({Position() + Vector3{-0.5f, 0.9f, 0}, {}, 0, nullptr, nullptr});
  hero->OnCollisionEnter(contact);
  EXPECT_EQ(hero->typeCollider, TypeCollider::left);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::over);
  // This is the state of the backScene kind, not the fallA of an ordinary front or back crash.
  EXPECT_EQ(hero->statusHero, StatusHero::fallB);
}

TEST_F(Contacts, OnATrainRoofASideHitStillOnlyThrowsTheRunnerBack) {
  // The roof's top is at 2.25 + 4.5 / 2 = 4.5, and the runner starts 0.05 above it, clear of the
  // box. The roof reaches out to x = -8 and the wall's face is at -8.5, so lane -1 still has roof
  // beneath it.
  root->SetPosition({0, 4.55f, 0});
  hero->RemoveForceHero(false);
  Obstacle("Roof", {0, 2.25f, 0}, {16, 4.5f, 40}, false, TypeFalling::back);
  platform::engine::Object* wall = Obstacle("Wall", {-9, 6, 0}, {1, 12, 40}, false, TypeFalling::back);
  wall->GetComponent<BarrierInformation>()->isWallLeft = true;
  Settle();
  ASSERT_NEAR(Position().y, 4.5f, 0.05f);
  GoToLane(-1);
  hero->MoveLeft(false);
  ASSERT_GT(TickUntil([&] { return hero->mesStartBack; }, 30), 0);
  Settle();
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play) << "standing on the roof is not being inside it";
  EXPECT_EQ(Position().x, -5.0f);
  // Another half second, to show that the bounce has not left the runner sinking or falling.
  Tick(25);
  EXPECT_NEAR(Position().y, 4.5f, 0.1f) << "still on the roof";
}

TEST_F(Contacts, AfterAStumbleTheChaserFallsBackFiveSecondsLater) {
  TrainBeside();
  SwipeIntoTrain();
  ASSERT_EQ(core::Modules::distanceEnemy, 1);
  // 240 ticks are 4.8 s and the next 15 bring it to 5.1 s. The count can start here because
  // SwipeIntoTrain returns as soon as the stumble begins.
  Tick(5 * 50 - 10);
  EXPECT_EQ(core::Modules::distanceEnemy, 1);
  Tick(15);
  EXPECT_EQ(core::Modules::distanceEnemy, 2);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
}

TEST_F(Contacts, ASecondStumbleWithinFiveSecondsIsTheCatchAndTheOfferComesThreeSecondsLater) {
  TrainBeside();
  SwipeIntoTrain();
  Settle();
  // One more second, well inside the five after which the chaser would have dropped back and the
  // next hit would be a first stumble again.
  Tick(50);
  SwipeIntoTrain();
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::over);
  EXPECT_EQ(core::Modules::distanceEnemy, 0);
  EXPECT_EQ(hero->statusHero, StatusHero::fallC);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieCatch);
  // Five seconds cover both the offer, due after three, and the moment at which the first
  // stumble's step back would have run.
  Tick(5 * 50);
  EXPECT_EQ(core::Modules::distanceEnemy, 0) << "the pending step back was cancelled by the crash";
  EXPECT_EQ(probe->offers, 1);
}

TEST_F(Contacts, TheChaserStaysCloseFiveSecondsAfterTheLastStumbleNotAnEarlierOne) {
  TrainBeside();
  core::Modules::useSkis = true;  // the board saves the runner from the second stumble
  SwipeIntoTrain();
  Settle();
  EXPECT_EQ(core::Modules::distanceEnemy, 1);
  // Two seconds pass here and four more after the third hit, so the first stumble's five seconds
  // run out during the 200 ticks below, while the third's do not. The 60 ticks at the end take the
  // third to 5.2 s.
  Tick(100);
  SwipeIntoTrain();
  EXPECT_EQ(core::Modules::distanceEnemy, 2) << "the board takes the catch";
  EXPECT_FALSE(core::Modules::useSkis) << "and ends";
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
  Settle();
  SwipeIntoTrain();
  EXPECT_EQ(core::Modules::distanceEnemy, 1);
  Tick(200);
  EXPECT_EQ(core::Modules::distanceEnemy, 1) << "the first stumble's step back does not cut this one short";
  Tick(60);
  EXPECT_EQ(core::Modules::distanceEnemy, 2);
}

// Calls the stumble directly with the guide on; neither the chaser's distance nor the road's speed
// factor may move. The guide flag is static and is set back to "NO" at the end.
TEST_F(Contacts, DuringTheGuideStumblesDoNothing) {
  core::Modules::gameGuide = "YES";
  hero->ColliderObjectSlowSpeed();
  EXPECT_EQ(core::Modules::distanceEnemy, 2);
  EXPECT_EQ(core::Modules::speedAddMoreUse, 1.0f);
  core::Modules::gameGuide = "NO";
}

TEST_F(Contacts, AnObstacleThatOnlySlowsMakesTheRunnerStumble) {
  Obstacle("Bush", {0, 0.5f, 8}, {3, 1, 1}, true, TypeFalling::back, TypeBarrier::slowSpeed);
  // Waits for the stumble itself rather than a fixed number of ticks, so the test does not depend
  // on how fast the road brings the bush in.
  ASSERT_GT(TickUntil([] { return core::Modules::distanceEnemy == 1; }, 60), 0);
  EXPECT_EQ(hero->typeCollider, TypeCollider::slower);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
}

// ---- the hoverboard ----

TEST_F(Contacts, TheHoverboardAbsorbsACrashAndClearsTheRoadWithinRange) {
  core::Modules::useSkis = true;
  core::Modules::distanceEnemy = 1;
  platform::engine::Object* block = Obstacle("Block", {0, 1.5f, 8}, {3, 3, 1}, true, TypeFalling::front);
  auto* blockBarrier = block->AddComponent<BarrierController>();
  // Switched on by hand so that the check further down can see the clearing switch it off.
  blockBarrier->startNow = true;
  // Near, Lasting and Far stand still and never touch the runner; they lie in different lanes at
  // 60, 40 and 95, on either side of the range of 78. Lasting is well inside it and differs from
  // Near in its neverDestroy flag.
  platform::engine::Object* near = Obstacle("Near", {5, 1.5f, 60}, {3, 3, 1}, false, TypeFalling::back);
  platform::engine::Object* lasting = Obstacle("Lasting", {-5, 1.5f, 40}, {3, 3, 1}, false, TypeFalling::back);
  lasting->GetComponent<BarrierInformation>()->neverDestroy = true;
  platform::engine::Object* far = Obstacle("Far", {0, 1.5f, 95}, {3, 3, 1}, false, TypeFalling::back);
  // Items are triggers, so the runner does not collide with them as solid boxes. Coin and gate are
  // nearly the same distance away, which leaves the item's type to decide which one is cleared.
  const auto item = [&](const char* name, Vector3 at, core::TypeItems kind) {
    platform::engine::Object* o = MakeBox(e, name, at, kUnit, "Default", false);
    o->GetComponent<platform::physics::BoxCollider>()->isTrigger = true;
    o->AddComponent<ItemInformation>()->typeItem = kind;
    return o;
  };
  platform::engine::Object* coin = item("Coin", {0, 1, 30}, core::TypeItems::coin);
  platform::engine::Object* gate = item("Gate", {0, 1, 35}, core::TypeItems::nextGate);
  ASSERT_GT(TickUntil([&] { return !block->ActiveSelf(); }, 60), 0) << "the block is cleared";
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play) << "no crash";
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  EXPECT_FALSE(core::Modules::useSkis) << "the board has ended";
  EXPECT_EQ(core::Modules::distanceEnemy, 2);
  EXPECT_FALSE(blockBarrier->startNow);
  EXPECT_FALSE(near->ActiveSelf()) << "within 78 at the start speed";
  EXPECT_TRUE(lasting->ActiveSelf()) << "a lasting obstacle stays";
  EXPECT_TRUE(far->ActiveSelf()) << "beyond the range";
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_TRUE(gate->ActiveSelf()) << "gates stay";
  // The obstacle is gone and the board has ended, so a crash that was merely put off would show
  // within these ticks.
  Tick(30);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
}

TEST_F(Contacts, OnTheHoverboardASupportingWallIsRidden) {
  platform::engine::Object* wall = TrainBeside();
  wall->GetComponent<BarrierInformation>()->supportSkis = true;
  core::Modules::useSkis = true;
  hero->MoveRight(false);
  // handleJumpSkisWall is nonzero for as long as the ride lasts; a wall on the right gives 2.
  ASSERT_GT(TickUntil([&] { return hero->handleJumpSkisWall != 0; }, 30), 0);
  EXPECT_EQ(hero->handleJumpSkisWall, 2);
  EXPECT_TRUE(hero->mesStartJump) << "the ride is a jump along the wall";
  EXPECT_EQ(core::Modules::distanceEnemy, 2) << "no stumble";
  ASSERT_GT(TickUntil([&] { return hero->handleJumpSkisWall == 0; }), 0);
  Settle();
  // The swipe aimed at lane 1, but the train fills it, so the ride has to end on the lane it began
  // from.
  EXPECT_NEAR(Position().x, 0.0f, 1e-4) << "back on the lane at the top of the jump";
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
}

// ---- falls ----

TEST_F(Contacts, RunningOffAHighBlockFallsAndLandsOnTheRoad) {
  // The block is 7 high with its base on the road, so the runner starts 0.05 above its top. It
  // reaches from z = -3 to 9 and moves towards the runner, so its far end has to pass before the
  // fall begins.
  root->SetPosition({0, 7.05f, 0});
  hero->RemoveForceHero(false);
  platform::engine::Object* block = Obstacle("Block", {0, 3.5f, 3}, {3.2f, 7, 12}, true, TypeFalling::back);
  ASSERT_GT(TickUntil([&] { return hero->checkEnterExitCol == block->InstanceId(); }, 20), 0) << "stands on the block";
  EXPECT_EQ(hero->typeCollider, TypeCollider::bottom);
  ASSERT_GT(TickUntil([&] { return hero->checkFalling; }, 100), 0) << "the block runs out from under the runner";
  EXPECT_EQ(hero->statusHero, StatusHero::fall);
  ASSERT_GT(TickUntil([&] { return !hero->checkFalling; }, 100), 0) << "and it lands";
  EXPECT_EQ(hero->typeCollider, TypeCollider::bottom);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  // Another surface's id has replaced the block's, which shows that the landing was registered as
  // a new contact.
  EXPECT_NE(hero->checkEnterExitCol, block->InstanceId());
  EXPECT_NEAR(Position().y, 0, 0.1f);
  EXPECT_EQ(core::Modules::statusGame, core::StatusGame::play);
}

TEST_F(Contacts, TheDumpShowsTheLastContact) {
  TrainBeside();
  SwipeIntoTrain();
  platform::data::Json dump;
  platform::engine::StateReport::AddTo(dump);
  // The report holds the enum as a plain number, so the expected value is cast to match.
  EXPECT_EQ(dump["hero"]["typeCollider"], static_cast<int>(TypeCollider::right));
}

}  // namespace
}  // namespace runner::test
