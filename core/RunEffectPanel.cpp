/*
 * Fires the opening and closing triggers of an overlay's Animator and removes itself timeRun
 * seconds after an opening; without an Animator the trigger is skipped but the timed removal still
 * comes.
 */
#include "core/RunEffectPanel.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"

namespace core {
void RunEffectPanel::Register(platform::engine::ClassBuilder<RunEffectPanel>& b) {
  b.Method("CallClose", &RunEffectPanel::CallClose);
  b.Method("RemoveSelf", &RunEffectPanel::RemoveSelf);
  b.Field("startOpen", &RunEffectPanel::startOpen);
  b.Field("timeRun", &RunEffectPanel::timeRun);
}

void RunEffectPanel::Start() {
  // With startOpen off there is neither an opening nor a timed removal.
  if (!startOpen) return;
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
  Invoke(&RunEffectPanel::RemoveSelf, timeRun);
}

void RunEffectPanel::RemoveSelf() { GetObject().GetEngine().Destroy(this); }

void RunEffectPanel::CallClose() {
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
}
}  // namespace core
