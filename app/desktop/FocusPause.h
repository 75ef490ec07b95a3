#pragma once
// What the window does when it loses the focus: a run in play pauses through the game's own pause
// button operation (PageMainGame.ButtonPauseClick), so the pause dialog shows exactly as after a press
// of the pause button; the menu, a paused run and the end of a run are left alone.

namespace platform::engine {
class Engine;
}  // namespace platform::engine

namespace app {

// True when the page was asked to pause (game time was running and the page exists).
bool PauseRunOnFocusLoss(platform::engine::Engine& engine);

}  // namespace app
