#include "runner/CallAniRandom.h"

#include "core/Modules.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"

void CallAniRandom::Register(engine::ClassBuilder<CallAniRandom>& b) {
  b.Method("PlayAnimation", &CallAniRandom::PlayAnimation);
  b.Ref("myAnimator", &CallAniRandom::myAnimator);
  b.Field("nameTrigger", &CallAniRandom::nameTrigger);
  b.Field("timeRandom", &CallAniRandom::timeRandom);
  b.Field("played", &CallAniRandom::played);
}

void CallAniRandom::Start() { Schedule(); }

void CallAniRandom::Schedule() {
  Invoke(&CallAniRandom::PlayAnimation, engine::Random::RangeFloat(timeRandom.x, timeRandom.y));
}

void CallAniRandom::PlayAnimation() {
  const engine::Object& me = GetObject();
  const engine::Object* parent = me.Parent();
  const engine::Object* page = Modules::containMainGame;
  if (me.ActiveSelf() && parent && parent->ActiveSelf() && page && page->ActiveSelf() && myAnimator) {
    myAnimator->SetTrigger(nameTrigger);
    ++played;
  }
  Schedule();
}
