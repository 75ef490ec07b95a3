#pragma once
// Which power-up a coin pull belongs to.

namespace runner {
enum class TypeMagnet : int {
  magnet = 0,      // the magnet power-up: every coin around
  sneaker = 1,     // the sneakers: coins of the runner's lane jumped over
  hoverboard = 2,  // the hoverboard: coins of the runner's lane ridden over
};
}  // namespace runner
