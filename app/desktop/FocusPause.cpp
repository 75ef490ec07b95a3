#include "app/desktop/FocusPause.h"

#include "app/ScriptPlayer.h"
#include "platform/engine/Time.h"

namespace app {

bool PauseRunOnFocusLoss(engine::Engine& engine) {
  if (engine::Time::TimeScale() <= 0) return false;  // already paused (or stopped): nothing to do
  return CallByName(engine, "PageMainGame.ButtonPauseClick", "");
}

}  // namespace app
