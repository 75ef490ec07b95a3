/*
 * Keeps a timer going that renews itself: Start schedules PlayAnimation, which fires the trigger
 * if everything is shown and then schedules its next turn with a newly drawn pause.
 */
#include "runner/CallAniRandom.h"

#include "core/Modules.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"

namespace runner {
void CallAniRandom::Register(platform::engine::ClassBuilder<CallAniRandom>& b) {
  b.Method("PlayAnimation", &CallAniRandom::PlayAnimation);
  b.Ref("myAnimator", &CallAniRandom::myAnimator);
  b.Field("nameTrigger", &CallAniRandom::nameTrigger);
  b.Field("timeRandom", &CallAniRandom::timeRandom);
  b.Field("played", &CallAniRandom::played);
}

void CallAniRandom::Start() { Schedule(); }

void CallAniRandom::Schedule() {
  Invoke(&CallAniRandom::PlayAnimation, platform::engine::Random::RangeFloat(timeRandom.x, timeRandom.y));
}

void CallAniRandom::PlayAnimation() {
  const platform::engine::Object& me = GetObject();
  const platform::engine::Object* parent = me.Parent();
  const platform::engine::Object* page = core::Modules::containMainGame;
  // A missing parent, page or animator counts as hidden: the turn passes and `played` stays
  // unchanged.
  if (me.ActiveSelf() && parent && parent->ActiveSelf() && page && page->ActiveSelf() && myAnimator) {
    myAnimator->SetTrigger(nameTrigger);
    ++played;
  }
  // Runs after skipped turns too; otherwise one hidden moment would end the cycle.
  Schedule();
}
}  // namespace runner
