#pragma once
// How the runner read its last contact with something solid. `top` is the value before any contact
// has been read; a contact is never read as `top`.

namespace runner {
enum class TypeCollider : int {
  top = 0,
  bottom = 1,  // from below: the runner stands on it
  right = 2,   // on the runner's right side
  left = 3,    // on the runner's left side
  front = 4,   // straight into it
  slower = 5,  // an obstacle that only makes the runner stumble
};
}  // namespace runner
