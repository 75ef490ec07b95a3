// Which clip the runner plays: actions, the return to the run clip of the power-ups in use, falls,
// and the state tests that the swipes consult.

#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/engine/Random.h"
#include "runner/HeroController.h"

namespace runner {
namespace {
// Two fields drive clip choice: mesAniRunNow is the type playing now, and typeAniRun is the run
// type to go back to. CallAniNew records the first together with the clip name; ReturnRunBasic
// watches for that clip to end and lets SetReturnRunBasic restart the run. The state tests compare
// types as integers, so they depend on the declaration order of TypeAniRun: a value inserted
// inside a tested range joins it.
int Number(TypeAniRun type) { return static_cast<int>(type); }
}  // namespace

void HeroController::CallAniNew(const std::string& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
  if (!aniHero || aniClip.empty()) return;
  platform::animation::AnimationState* state = aniHero->State(aniClip);
  if (!state) return;  // a missing clip keeps the current one
  // Set only once the clip is known to exist, so type and nameAniNow change together.
  // ColliderWithBarrier compares nameAniNow with its clip to notice that nothing was played.
  mesAniRunNow = typeAni;
  float speed = numSpeedAni * speedMore + speedAdd;
  // A maxSpeed of -1 means no cap. With numSpeedAni 1, speedMore 1, speedAdd 0.5 and a cap of 1.2,
  // the sum 1.5 is cut to 1.2.
  if (maxSpeed != -1 && speed > maxSpeed) speed = maxSpeed;
  state->speed = speed;
  state->Rewind();
  state->wrapMode = loopAni ? platform::animation::WrapMode::Loop : platform::animation::WrapMode::Once;
  aniHero->Play(aniClip);
  nameAniNow = aniClip;
}

void HeroController::CallAniNewRandom(const std::vector<std::string>& aniClips, TypeAniRun typeAni, bool loopAni,
                                      float speedMore, float speedAdd, float maxSpeed) {
  if (aniClips.empty()) return;
  // The upper bound is exclusive: three clips give an index from 0 to 2.
  const int index = platform::engine::Random::RangeInt(0, static_cast<int>(aniClips.size()));
  CallAniNew(aniClips[static_cast<size_t>(index)], typeAni, loopAni, speedMore, speedAdd, maxSpeed);
}

// An empty name counts as finished; PlayClipOrSkip relies on this to move on when a clip is
// missing.
bool HeroController::ClipFinished() const { return !aniHero || nameAniNow.empty() || !aniHero->IsPlaying(nameAniNow); }

bool HeroController::CheckAniRunBasic() const {
  const int n = Number(mesAniRunNow);
  return n >= Number(TypeAniRun::runNormal) && n <= Number(TypeAniRun::runJumper);
}

// Jumps and falls are not cut short by an automatic return. OnCollisionEnter reopens the way in
// play by setting mesAniRunNow to none on contact.
bool HeroController::CheckAniAllowReturnRun() const {
  const int n = Number(mesAniRunNow);
  return !(n >= Number(TypeAniRun::jumpNormal) && n <= Number(TypeAniRun::fallJumper));
}

bool HeroController::CheckAniAllowJump() const {
  const int n = Number(mesAniRunNow);
  // This range stops at jumpSkisMagnetPower, not at fallJumper, so types beyond it do not refuse a
  // jump here.
  if (n >= Number(TypeAniRun::jumpNormal) && n <= Number(TypeAniRun::jumpSkisMagnetPower)) return false;
  return !FlightInUse();
}

bool HeroController::CheckAniAllowDown() const { return !FlightInUse(); }

bool HeroController::CheckAniAllowSkis() const { return !core::Modules::useSkis && !FlightInUse(); }

void HeroController::ReturnRunBasic() {
  const core::StatusGame status = core::Modules::statusGame;
  if (status == core::StatusGame::flyScene) {
    // The end of balloonUp starts the hover clip and the rise; the end of balloonDown hands
    // control back to play.
    if ((mesAniRunNow == TypeAniRun::balloonUp || mesAniRunNow == TypeAniRun::balloonDown) && ClipFinished()) {
      if (mesAniRunNow == TypeAniRun::balloonDown) {
        SetReturnRunBasic(true);
        core::Modules::statusGame = core::StatusGame::play;
      } else {
        CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1.0f, 0, core::Modules::maxSpeedAni);
        FlyBalloon();
      }
    }
    return;
  }
  if (status == core::StatusGame::over) {
    if (statusHero == StatusHero::fallB && ClipFinished()) ShowPanelCrack();
    return;
  }
  if (status == core::StatusGame::play && !CheckAniRunBasic() && ClipFinished()) SetReturnRunBasic(true);
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
  if (ResetDown(true, true)) return;  // the roll ended over a drop: the runner falls instead
  // An autoReturn of false skips the jump and fall test, but the closing bonus road still blocks
  // the return.
  if (overBonusRoad || (autoReturn && !CheckAniAllowReturnRun())) return;
  const float add = core::Modules::moreSpeedAni, cap = core::Modules::maxSpeedAni;
  if (mesAniRunNow == TypeAniRun::callSkis) {
    // The board has been summoned: its run clip, and no buffered swipe yet.
    if (typeAniRun == TypeAniRun::runSkisMagnet) CallAniNew(aniRunSkisMagnet, TypeAniRun::runSkisMagnet, true, 1.0f, add, cap);
    else if (typeAniRun == TypeAniRun::runSkis) CallAniNew(aniRunSkis, TypeAniRun::runSkis, true, 1.0f, add, cap);
    RemoveSpeedSlow();
    statusHero = StatusHero::run;
    return;
  }
  PlayRunClip(typeAniRun);
  if ((typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) && skisHide) {
    // The board hidden for a flight may have been removed since (the board ended in the air).
    if (GetObject().GetEngine().FindObjectById(skisHideId) == skisHide) skisHide->SetActive(true);
    // Dropped even if the board is gone, so a later return cannot test a stale pointer.
    skisHide = nullptr;
  }
  statusHero = StatusHero::run;
  AutoControlLast();
}

// Chosen from typeAniRun, not from the power-up flags, so that field must be current before the
// call. Another run type keeps its clip but still enters the fall state.
void HeroController::SetAniFalling() {
  switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false, 1.0f, 0, -1); break;
    case TypeAniRun::runMagnet: CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false, 1.0f, 0, -1); break;
    case TypeAniRun::runSkis: CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false, 1.0f, 0, -1); break;
    case TypeAniRun::runSkisMagnet: CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, 1.0f, 0, -1); break;
    default: break;
  }
  statusHero = StatusHero::fall;
}

// Plays nothing; it only picks the type that the next SetReturnRunBasic or SetAniFalling uses. The
// combined case comes first, or board plus magnet would end as runSkis.
void HeroController::SetAniAfterFall() {
  if (core::Modules::useSkis && core::Modules::useMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
  else if (core::Modules::useSkis) typeAniRun = TypeAniRun::runSkis;
  else if (core::Modules::useMagnet) typeAniRun = TypeAniRun::runMagnet;
  else typeAniRun = TypeAniRun::runNormal;
}
}  // namespace runner
