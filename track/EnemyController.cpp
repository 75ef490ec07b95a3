#include "track/EnemyController.h"

#include "core/Modules.h"
#include "platform/animation/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "runner/HeroController.h"

#include <algorithm>

namespace track {
namespace {
// The chaser whose state the "enemy" dump section shows. The main page replaces the chaser at every
// game reset; the old one goes at the end of that frame, so it must not remove the new one's section.
const EnemyController* reportOwner = nullptr;
}  // namespace

void EnemyController::Register(platform::engine::ClassBuilder<EnemyController>& b) {
  b.Method("ReStart", &EnemyController::ReStart);
  b.Method("SetNearFarPoint", &EnemyController::SetNearFarPoint);
  b.Method("ShowMesh", &EnemyController::ShowMesh);
  b.Method("HideMesh", &EnemyController::HideMesh);
  b.Method("PlayAnimation", &EnemyController::PlayAnimation);
  b.Method("ReturnRunBasic", &EnemyController::ReturnRunBasic);
  b.Method("MoveNearFarFollow", &EnemyController::MoveNearFarFollow);
  b.Method("RunMoveNearFarFollow", &EnemyController::RunMoveNearFarFollow);
  b.Ref("aniEnemy", &EnemyController::aniEnemy);
  b.Field("aniRun", &EnemyController::aniRun);
  b.Field("aniJump", &EnemyController::aniJump);
  b.Field("aniFall", &EnemyController::aniFall);
  b.Field("aniStan", &EnemyController::aniStan);
  b.Field("aniAttack", &EnemyController::aniAttack);
  b.Field("aniIdleStart", &EnemyController::aniIdleStart);
  b.Field("numEditSpeed", &EnemyController::numEditSpeed);
  b.ReportedField("mesRunAniNow", &EnemyController::mesRunAniNow);
  b.Field("mesRunAniOld", &EnemyController::mesRunAniOld);
  b.Field("detalPoint", &EnemyController::detalPoint);
  b.Field("timeDelayFollow", &EnemyController::timeDelayFollow);
  b.Field("playAudio", &EnemyController::playAudio);
  b.Field("stepHero", &EnemyController::stepHero);
  b.Field("aniHero", &EnemyController::aniHero);
  b.Field("speedMoveNearFar", &EnemyController::speedMoveNearFar);
  b.Field("pointZNear", &EnemyController::pointZNear);
  b.Field("pointZFar", &EnemyController::pointZFar);
  b.Field("pointX", &EnemyController::pointX);
  b.ReportedField("oldDistanceEnemy", &EnemyController::oldDistanceEnemy);
  b.Field("mesMoveNearFar", &EnemyController::mesMoveNearFar);
  b.ReportedField("overGame", &EnemyController::overGame);
  b.Ref("myHero", &EnemyController::myHero);
  b.Field("pointNewEnemy", &EnemyController::pointNewEnemy);
  b.Field("speedMove", &EnemyController::speedMove);
  b.Field("pointFinalMove", &EnemyController::pointFinalMove);
  b.Field("sightCheckMove", &EnemyController::sightCheckMove);
}

void EnemyController::Awake() {
  if (!aniEnemy) aniEnemy = GetComponentInChildren<platform::animation::Animation>(true);
  // The records never grow past the lag, so steps of a run add nothing to the heap.
  stepHero.reserve(static_cast<size_t>(std::max(timeDelayFollow, 0)) + 1);
  aniHero.reserve(stepHero.capacity());
}

void EnemyController::Start() {
  if (aniEnemy && aniEnemy->State(aniIdleStart)) CallAniNew(aniIdleStart, runner::StatusHero::idle, true, 1, 0, -1);
  reportOwner = this;
  platform::engine::StateReport::SetSection("enemy", [this] {
    platform::data::Json out = platform::engine::StateReport::Fields(*this);
    const platform::engine::Vector3 p = GetObject().Position();
    out["position"] = platform::data::Json::array({p.x, p.y, p.z});
    return out;
  });
}

void EnemyController::OnDestroy() {
  if (reportOwner != this) return;
  platform::engine::StateReport::RemoveSection("enemy");
  reportOwner = nullptr;
}

runner::HeroController* EnemyController::Hero() {
  if (!myHero) return nullptr;
  if (myHero != heroSeen) {  // newly pointed at a runner: its object is alive right now
    heroSeen = myHero;
    heroObject = myHero->ObjectPtr();
    heroObjectId = heroObject ? heroObject->InstanceId() : 0;
  }
  platform::engine::Object* alive = heroObjectId ? GetObject().GetEngine().FindObjectById(heroObjectId) : nullptr;
  if (!alive || alive != heroObject || alive->GetComponent<runner::HeroController>() != myHero) {
    myHero = heroSeen = nullptr;
    heroObject = nullptr;
    heroObjectId = 0;
  }
  return myHero;
}

bool EnemyController::Paused() {
  if (platform::engine::Time::TimeScale() == 0) return true;
  const core::StatusGame s = core::Modules::statusGame;
  return s == core::StatusGame::menu || s == core::StatusGame::start || s == core::StatusGame::pause;
}

// ---- restart and placing ----

void EnemyController::ReStart(bool firstStart) {
  overGame = false;
  stepHero.clear();
  aniHero.clear();
  myHero = core::Modules::mainCharacter ? core::Modules::mainCharacter->GetComponent<runner::HeroController>() : nullptr;
  SetNearFarPoint(true);
  runner::HeroController* hero = Hero();
  detalPoint = hero ? hero->GetObject().Position() - GetObject().Position() : platform::engine::Vector3{};
  if (!firstStart) CallAniNew(aniRun, runner::StatusHero::run, true, 1, core::Modules::moreSpeedAni, core::Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
  platform::engine::Object& o = GetObject();
  platform::engine::Vector3 p = o.Position();
  runner::HeroController* hero = Hero();
  const platform::engine::Object* runner = hero ? &hero->GetObject() : core::Modules::mainCharacter;
  if (newPointX) p.x = pointX;
  if (runner) p.y = runner->Position().y;
  p.z = core::Modules::distanceEnemy > 1 ? pointZFar : pointZNear;
  o.SetPosition(p);
  pointNewEnemy = p;
  if (core::Modules::distanceEnemy < 2) ShowMesh();
  else HideMesh();
}

void EnemyController::ShowMesh() {
  if (core::Modules::useBonus) return;  // the chaser stays away from the bonus road
  platform::engine::Object& o = GetObject();
  for (size_t i = 0; i < o.ChildCount(); ++i) o.Child(i)->SetActive(true);
}

void EnemyController::HideMesh() {
  platform::engine::Object& o = GetObject();
  for (size_t i = 0; i < o.ChildCount(); ++i) o.Child(i)->SetActive(false);
}

// ---- clips ----

float EnemyController::CallAniMenu(const std::string& aniClip, float speedAni) {
  platform::animation::AnimationState* state = aniEnemy ? aniEnemy->State(aniClip) : nullptr;
  if (!state) return 0;
  state->speed = speedAni;
  state->wrapMode = platform::animation::WrapMode::Default;  // menu clips keep their own wrap mode
  state->Rewind();
  aniEnemy->Play(aniClip);
  return speedAni != 0 ? state->Length() / speedAni : 0;  // a clip standing still has no play time
}

void EnemyController::CallAniNew(const std::string& aniClip, runner::StatusHero typeAni, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
  platform::animation::AnimationState* state = aniEnemy ? aniEnemy->State(aniClip) : nullptr;
  if (!state) return;
  mesRunAniNow = typeAni;
  float speed = numEditSpeed * speedMore + speedAdd;
  if (maxSpeed != -1 && maxSpeed < speed) speed = maxSpeed;
  state->speed = speed;
  state->Rewind();
  state->wrapMode = loopAni ? platform::animation::WrapMode::Loop : platform::animation::WrapMode::Once;
  aniEnemy->Play(aniClip);
}

void EnemyController::PlayAnimation() {
  switch (mesRunAniNow) {
    case runner::StatusHero::run:
      CallAniNew(aniRun, runner::StatusHero::run, true, 1, core::Modules::moreSpeedAni, core::Modules::maxSpeedAni);
      break;
    case runner::StatusHero::jump:
      CallAniNew(aniJump, runner::StatusHero::jump, false, 1, 0, -1);
      break;
    case runner::StatusHero::fall:
      CallAniNew(aniFall, runner::StatusHero::fall, false, 1, 0, -1);
      break;
    default:
      break;
  }
}

void EnemyController::ReturnRunBasic() {
  if (core::Modules::statusGame == core::StatusGame::over || !aniEnemy) return;
  // A finished jump clip gives way to the clip of the state shown now; a fall clip holds its last pose.
  if (!aniEnemy->IsPlaying() && mesRunAniNow != runner::StatusHero::fall) PlayAnimation();
}

// ---- near and far ----

void EnemyController::MoveNearFarFollow() {
  speedMove = core::Modules::speedGame * static_cast<float>(speedMoveNearFar);
  if (oldDistanceEnemy > 1) {
    if (playAudio) core::Modules::PlayAudioClipFree(core::Modules::audioPoFar, false);
    pointFinalMove = pointZFar;
    sightCheckMove = -1;
  } else {
    if (playAudio) core::Modules::PlayAudioClipFree(core::Modules::audioPoNear, false);
    pointFinalMove = pointZNear;
    sightCheckMove = 1;
    ShowMesh();
  }
  mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFarFollow() {
  platform::engine::Object& o = GetObject();
  const platform::engine::Vector3 p = o.Position();
  const platform::engine::Vector3 next =
      platform::engine::Vector3::MoveTowards(p, {p.x, p.y, pointFinalMove}, speedMove * platform::engine::Time::DeltaTime());
  o.SetPosition(next);
  if ((pointFinalMove - next.z) * static_cast<float>(sightCheckMove) > 0) return;
  mesMoveNearFar = false;
  if (oldDistanceEnemy > 1) HideMesh();
}

// ---- per step and per frame ----

void EnemyController::FixedUpdate() {
  if (Paused()) return;
  runner::HeroController* hero = Hero();
  if (!hero) return;
  stepHero.push_back(hero->GetObject().Position());
  aniHero.push_back(hero->statusHero);
  if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;
  const platform::engine::Vector3 p = stepHero.front();
  float x = p.x - detalPoint.x;
  // After a crash the chaser closes in on the lane the runner was in, not on where the crash threw it.
  if (core::Modules::statusGame == core::StatusGame::over) x = hero->GetOldPoint().x;
  pointNewEnemy = {x, p.y - detalPoint.y, GetObject().Position().z};
  stepHero.erase(stepHero.begin());
  if (!aniHero.empty()) {  // a script may have set one record alone
    mesRunAniNow = aniHero.front();
    aniHero.erase(aniHero.begin());
  }
}

void EnemyController::Update() {
  if (Paused()) return;
  const float dt = platform::engine::Time::DeltaTime();

  // 1. The end of the run: the chaser catches or stands stunned, once the runner shows how it fell.
  const core::StatusGame status = core::Modules::statusGame;
  if ((status == core::StatusGame::over || status == core::StatusGame::stop) && !overGame) {
    if (runner::HeroController* hero = Hero()) {
      const runner::StatusHero fallen = hero->statusHero;
      if (fallen == runner::StatusHero::fallC) {
        CallAniNew(aniAttack, runner::StatusHero::fallC, false, 1, 0, -1);
        overGame = true;
      } else if (fallen == runner::StatusHero::fallB || fallen == runner::StatusHero::fallA) {
        CallAniNew(aniStan, fallen, false, 1, 0, -1);
        overGame = true;
      }
    }
  }

  // 2.-3. A new distance level starts a change (0, the catch, is not a level), which runs over frames.
  if (core::Modules::distanceEnemy != oldDistanceEnemy && core::Modules::distanceEnemy != 0) {
    oldDistanceEnemy = core::Modules::distanceEnemy;
    MoveNearFarFollow();
  }
  if (mesMoveNearFar) RunMoveNearFarFollow();

  // 4. Sideways and vertical smoothing towards the replayed point.
  platform::engine::Object& o = GetObject();
  const platform::engine::Vector3 p = o.Position();
  o.SetPosition(platform::engine::Vector3::Lerp(p, {pointNewEnemy.x, pointNewEnemy.y, p.z}, std::min(1.0f, 20.0f * dt)));

  // 5.-6. The clip follows the replayed state.
  if (mesRunAniNow != mesRunAniOld && core::Modules::statusGame == core::StatusGame::play) {
    PlayAnimation();
    mesRunAniOld = mesRunAniNow;
  }
  ReturnRunBasic();
}
}  // namespace track
