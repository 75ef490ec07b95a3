#include "app/desktop/FocusPause.h"

#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Value.h"

namespace app {

bool PauseRunOnFocusLoss(engine::Engine& engine) {
  if (engine::Time::TimeScale() <= 0) return false;  // already paused (or stopped): nothing to do
  const engine::ClassInfo* info = engine::ClassInfo::Find("PageMainGame");
  const engine::MethodInfo* pause = info ? info->FindMethod("ButtonPauseClick") : nullptr;
  engine::Component* page = pause ? engine.FindComponentByClass("PageMainGame") : nullptr;
  return page && pause->invoke(page, engine::Value());
}

}  // namespace app
