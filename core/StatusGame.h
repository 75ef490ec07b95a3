#pragma once
// The state of a run.

namespace core {
enum class StatusGame : int {
  menu = 0,         // no run: the main page shows its menu
  start = 1,        // the start animation of a run is playing
  play = 2,         // the runner runs and obeys input
  pause = 3,        // declared, never entered: a pause freezes time and leaves the state at play
  flyScene = 4,     // the runner hangs under a balloon
  over = 5,         // the runner crashed or the run ended
  bonusEffect = 6,  // into or out of the bonus road
  stop = 7,         // an online race is decided; the runner stands still
};
}  // namespace core
