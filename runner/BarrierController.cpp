/*
 * Runs an obstacle through one pass of the road. CallStart decides whether it shows and sets
 * startNow, which gates all the work in FixedUpdate: moving, hiding once passed, and the single
 * warning. Hide and ResetBarrier clear that flag, so the obstacle stays idle until the next
 * CallStart. The run's state, speed and ranges are read from core::Modules.
 */
#include "runner/BarrierController.h"

#include "core/Modules.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "runner/ItemInformation.h"

#include <cmath>

namespace runner {
void BarrierController::Register(platform::engine::ClassBuilder<BarrierController>& b) {
  b.Method("CallStart", &BarrierController::CallStart);
  b.Method("ResetBarrier", &BarrierController::ResetBarrier);
  b.Field("lengthBarrier", &BarrierController::lengthBarrier);
  b.Field("percentShow", &BarrierController::percentShow);
  b.Field("speedMove", &BarrierController::speedMove);
  b.Ref("objectOther", &BarrierController::objectOther);
  b.Field("farMoreHide", &BarrierController::farMoreHide);
  b.Ref("listLights", &BarrierController::listLights);
  b.Field("audioHorn", &BarrierController::audioHorn);
  b.Field("percentPlay", &BarrierController::percentPlay);
  b.Field("distancePlay", &BarrierController::distancePlay);
  b.Field("statusPlay", &BarrierController::statusPlay);
  b.Field("startNow", &BarrierController::startNow);
  b.Field("passes", &BarrierController::passes);
}

// Only a lost percentShow roll brings in objectOther; the earlier exits just hide. The object is
// not switched on here, so the caller sees to that, as ShowOther does.
void BarrierController::CallStart() {
  ++passes;
  startNow = false;
  if (core::Modules::gameGuide == "YES") return Hide();
  // The position is taken as the middle of the length: at z = 50 with length 10, the near end is
  // at 45.
  const float nearEnd = GetObject().Position().z - 0.5f * lengthBarrier;
  switch (core::Modules::statusGame) {
    case core::StatusGame::play:
      break;
    case core::StatusGame::bonusEffect:
      // With useBonus set, the distance test is skipped; otherwise this state follows the same
      // rule as the menu.
      if (core::Modules::useBonus) break;
      [[fallthrough]];
    case core::StatusGame::menu:
    case core::StatusGame::start:
    case core::StatusGame::flyScene:
      // Nothing appears right in front of a runner who is not yet (or no longer) on the road.
      if (nearEnd <= core::Modules::rangeTakeOff) return Hide();
      break;
    default:
      return Hide();
  }
  // A flight lands on whatever is below it: short obstacles give way to it.
  if ((core::Modules::useRocket || core::Modules::useCable) && lengthBarrier <= 3) return Hide();
  // With percentShow 30, rolls of 0 to 29 show the obstacle.
  if (platform::engine::Random::RangeInt(0, 100) < percentShow) {
    if (listLights) listLights->SetActive(false);
    // Rearms the warning, which fires at most once per pass.
    statusPlay = false;
    startNow = true;
    return;
  }
  ShowOther();
  Hide();
}

void BarrierController::ShowOther() {
  // An obstacle naming itself would otherwise call its own CallStart again from here.
  if (!objectOther || objectOther == &GetObject()) return;
  // Activation comes first because the CallStart that follows may hide the replacement again. A
  // replacement obstacle makes its own roll and can pass the turn on to its own objectOther.
  objectOther->SetActive(true);
  if (auto* other = objectOther->GetComponent<BarrierController>()) {
    other->CallStart();
  } else if (auto* item = objectOther->GetComponent<ItemInformation>()) {
    item->CallStart();
  } else {
    // An object with neither component is treated as a container, and its direct children are
    // started.
    for (size_t i = 0; i < objectOther->ChildCount(); ++i) {
      platform::engine::Object* child = objectOther->Child(i);
      child->SetActive(true);
      if (auto* childItem = child->GetComponent<ItemInformation>()) childItem->CallStart();
    }
  }
}

// Unlike Hide, this leaves the object visible.
void BarrierController::ResetBarrier() { startNow = false; }

void BarrierController::Hide() {
  startNow = false;
  GetObject().SetActive(false);
}

void BarrierController::FixedUpdate() {
  if (!startNow || core::Modules::statusGame != core::StatusGame::play) return;
  platform::engine::Object& o = GetObject();
  // Measured before the move below, so the hiding test uses the position from the start of this
  // step, while the warning test reads the new one.
  const float nearEnd = o.Position().z - 0.5f * lengthBarrier;
  if (nearEnd <= core::Modules::rangeRunObj && speedMove != 0) {
    platform::engine::Vector3 p = o.Position();
    p.z -= speedMove * core::Modules::speedGame;  // oncoming: towards the runner
    o.SetPosition(p);
  }
  // True once the far end is rangeHireBack plus farMoreHide behind z = 0. With length 10 and
  // distances 20 and 5, the near end must reach -35, which puts the far end at -25.
  if (nearEnd <= -lengthBarrier - core::Modules::rangeHireBack - farMoreHide) return Hide();
  if (!statusPlay && o.Position().z <= distancePlay) Warn();
}

void BarrierController::Warn() {
  // Set before the checks, so a runner in another lane or a failed roll uses up this pass's
  // warning too.
  statusPlay = true;
  const platform::engine::Object* runner = core::Modules::mainCharacter;
  if (!runner) return;
  const platform::engine::Vector3 me = GetObject().Position();
  const platform::engine::Vector3 hero = runner->Position();
  if (std::fabs(hero.y - me.y) >= 7 || std::fabs(hero.x - me.x) >= 5) return;  // another lane or level
  if (platform::engine::Random::RangeInt(0, 100) >= percentPlay) return;
  if (!audioHorn.empty()) {
    const platform::audio::AudioClipPtr horn = GetObject().GetEngine().GetSystem<platform::audio::AudioSystem>().FindNamedClip(audioHorn);
    core::Modules::PlayAudioClipFree(horn.get(), false);
  }
  // The lights do not depend on a horn being named.
  if (listLights) listLights->SetActive(true);
}
}  // namespace runner
