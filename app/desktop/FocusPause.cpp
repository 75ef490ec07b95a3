#include "app/desktop/FocusPause.h"

#include "core/PageMainGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace app {

bool PauseRunOnFocusLoss(platform::engine::Engine& engine) {
  if (platform::engine::Time::TimeScale() <= 0) return false;  // already paused (or stopped): nothing to do
  auto* page = engine.FindComponentOfType<core::PageMainGame>(true);
  if (!page) return false;
  page->ButtonPauseClick();
  return true;
}

}  // namespace app
