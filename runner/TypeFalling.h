#pragma once
// The kind of crash a frontal hit on an obstacle causes.

namespace runner {
enum class TypeFalling : int {
  front = 0,
  back = 1,
  backScene = 2,
  policeCatch = 3,
};
}  // namespace runner
