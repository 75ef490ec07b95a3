#include "track/EnemyController.h"

#include "core/Modules.h"
#include "platform/animation/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "runner/HeroController.h"

#include <algorithm>

namespace {
// The chaser whose state the "enemy" dump section shows. The main page replaces the chaser at every
// game reset; the old one goes at the end of that frame, so it must not remove the new one's section.
const EnemyController* reportOwner = nullptr;
}  // namespace

void EnemyController::Register(engine::ClassBuilder<EnemyController>& b) {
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
  if (!aniEnemy) aniEnemy = GetComponentInChildren<engine::Animation>(true);
  // The records never grow past the lag, so steps of a run add nothing to the heap.
  stepHero.reserve(static_cast<size_t>(std::max(timeDelayFollow, 0)) + 1);
  aniHero.reserve(stepHero.capacity());
}

void EnemyController::Start() {
  if (aniEnemy && aniEnemy->State(aniIdleStart)) CallAniNew(aniIdleStart, StatusHero::idle, true, 1, 0, -1);
  reportOwner = this;
  engine::StateReport::SetSection("enemy", [this] {
    platform::Json out = engine::StateReport::Fields(*this);
    const engine::Vector3 p = GetObject().Position();
    out["position"] = platform::Json::array({p.x, p.y, p.z});
    return out;
  });
}

void EnemyController::OnDestroy() {
  if (reportOwner != this) return;
  engine::StateReport::RemoveSection("enemy");
  reportOwner = nullptr;
}

HeroController* EnemyController::Hero() {
  if (!myHero) return nullptr;
  if (myHero != heroSeen) {  // newly pointed at a runner: its object is alive right now
    heroSeen = myHero;
    heroObject = myHero->ObjectPtr();
    heroObjectId = heroObject ? heroObject->InstanceId() : 0;
  }
  engine::Object* alive = heroObjectId ? GetObject().GetEngine().FindObjectById(heroObjectId) : nullptr;
  if (!alive || alive != heroObject || alive->GetComponent<HeroController>() != myHero) {
    myHero = heroSeen = nullptr;
    heroObject = nullptr;
    heroObjectId = 0;
  }
  return myHero;
}

bool EnemyController::Paused() {
  if (engine::Time::TimeScale() == 0) return true;
  const StatusGame s = Modules::statusGame;
  return s == StatusGame::menu || s == StatusGame::start || s == StatusGame::pause;
}

// ---- restart and placing ----

void EnemyController::ReStart(bool firstStart) {
  overGame = false;
  stepHero.clear();
  aniHero.clear();
  myHero = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
  SetNearFarPoint(true);
  HeroController* hero = Hero();
  detalPoint = hero ? hero->GetObject().Position() - GetObject().Position() : engine::Vector3{};
  if (!firstStart) CallAniNew(aniRun, StatusHero::run, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
  engine::Object& o = GetObject();
  engine::Vector3 p = o.Position();
  HeroController* hero = Hero();
  const engine::Object* runner = hero ? &hero->GetObject() : Modules::mainCharacter;
  if (newPointX) p.x = pointX;
  if (runner) p.y = runner->Position().y;
  p.z = Modules::distanceEnemy > 1 ? pointZFar : pointZNear;
  o.SetPosition(p);
  pointNewEnemy = p;
  if (Modules::distanceEnemy < 2) ShowMesh();
  else HideMesh();
}

void EnemyController::ShowMesh() {
  if (Modules::useBonus) return;  // the chaser stays away from the bonus road
  engine::Object& o = GetObject();
  for (size_t i = 0; i < o.ChildCount(); ++i) o.Child(i)->SetActive(true);
}

void EnemyController::HideMesh() {
  engine::Object& o = GetObject();
  for (size_t i = 0; i < o.ChildCount(); ++i) o.Child(i)->SetActive(false);
}

// ---- clips ----

float EnemyController::CallAniMenu(const std::string& aniClip, float speedAni) {
  engine::AnimationState* state = aniEnemy ? aniEnemy->State(aniClip) : nullptr;
  if (!state) return 0;
  state->speed = speedAni;
  state->wrapMode = engine::WrapMode::Default;  // menu clips keep their own wrap mode
  state->Rewind();
  aniEnemy->Play(aniClip);
  return speedAni != 0 ? state->Length() / speedAni : 0;  // a clip standing still has no play time
}

void EnemyController::CallAniNew(const std::string& aniClip, StatusHero typeAni, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
  engine::AnimationState* state = aniEnemy ? aniEnemy->State(aniClip) : nullptr;
  if (!state) return;
  mesRunAniNow = typeAni;
  float speed = numEditSpeed * speedMore + speedAdd;
  if (maxSpeed != -1 && maxSpeed < speed) speed = maxSpeed;
  state->speed = speed;
  state->Rewind();
  state->wrapMode = loopAni ? engine::WrapMode::Loop : engine::WrapMode::Once;
  aniEnemy->Play(aniClip);
}

void EnemyController::PlayAnimation() {
  switch (mesRunAniNow) {
    case StatusHero::run:
      CallAniNew(aniRun, StatusHero::run, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
      break;
    case StatusHero::jump:
      CallAniNew(aniJump, StatusHero::jump, false, 1, 0, -1);
      break;
    case StatusHero::fall:
      CallAniNew(aniFall, StatusHero::fall, false, 1, 0, -1);
      break;
    default:
      break;
  }
}

void EnemyController::ReturnRunBasic() {
  if (Modules::statusGame == StatusGame::over || !aniEnemy) return;
  // A finished jump clip gives way to the clip of the state shown now; a fall clip holds its last pose.
  if (!aniEnemy->IsPlaying() && mesRunAniNow != StatusHero::fall) PlayAnimation();
}

// ---- near and far ----

void EnemyController::MoveNearFarFollow() {
  speedMove = Modules::speedGame * static_cast<float>(speedMoveNearFar);
  if (oldDistanceEnemy > 1) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
    pointFinalMove = pointZFar;
    sightCheckMove = -1;
  } else {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
    pointFinalMove = pointZNear;
    sightCheckMove = 1;
    ShowMesh();
  }
  mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFarFollow() {
  engine::Object& o = GetObject();
  const engine::Vector3 p = o.Position();
  const engine::Vector3 next =
      engine::Vector3::MoveTowards(p, {p.x, p.y, pointFinalMove}, speedMove * engine::Time::DeltaTime());
  o.SetPosition(next);
  if ((pointFinalMove - next.z) * static_cast<float>(sightCheckMove) > 0) return;
  mesMoveNearFar = false;
  if (oldDistanceEnemy > 1) HideMesh();
}

// ---- per step and per frame ----

void EnemyController::FixedUpdate() {
  if (Paused()) return;
  HeroController* hero = Hero();
  if (!hero) return;
  stepHero.push_back(hero->GetObject().Position());
  aniHero.push_back(hero->statusHero);
  if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;
  const engine::Vector3 p = stepHero.front();
  float x = p.x - detalPoint.x;
  // After a crash the chaser closes in on the lane the runner was in, not on where the crash threw it.
  if (Modules::statusGame == StatusGame::over) x = hero->GetOldPoint().x;
  pointNewEnemy = {x, p.y - detalPoint.y, GetObject().Position().z};
  stepHero.erase(stepHero.begin());
  if (!aniHero.empty()) {  // a script may have set one record alone
    mesRunAniNow = aniHero.front();
    aniHero.erase(aniHero.begin());
  }
}

void EnemyController::Update() {
  if (Paused()) return;
  const float dt = engine::Time::DeltaTime();

  // 1. The end of the run: the chaser catches or stands stunned, once the runner shows how it fell.
  const StatusGame status = Modules::statusGame;
  if ((status == StatusGame::over || status == StatusGame::stop) && !overGame) {
    if (HeroController* hero = Hero()) {
      const StatusHero fallen = hero->statusHero;
      if (fallen == StatusHero::fallC) {
        CallAniNew(aniAttack, StatusHero::fallC, false, 1, 0, -1);
        overGame = true;
      } else if (fallen == StatusHero::fallB || fallen == StatusHero::fallA) {
        CallAniNew(aniStan, fallen, false, 1, 0, -1);
        overGame = true;
      }
    }
  }

  // 2.-3. A new distance level starts a change (0, the catch, is not a level), which runs over frames.
  if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
    oldDistanceEnemy = Modules::distanceEnemy;
    MoveNearFarFollow();
  }
  if (mesMoveNearFar) RunMoveNearFarFollow();

  // 4. Sideways and vertical smoothing towards the replayed point.
  engine::Object& o = GetObject();
  const engine::Vector3 p = o.Position();
  o.SetPosition(engine::Vector3::Lerp(p, {pointNewEnemy.x, pointNewEnemy.y, p.z}, std::min(1.0f, 20.0f * dt)));

  // 5.-6. The clip follows the replayed state.
  if (mesRunAniNow != mesRunAniOld && Modules::statusGame == StatusGame::play) {
    PlayAnimation();
    mesRunAniOld = mesRunAniNow;
  }
  ReturnRunBasic();
}
