#pragma once
// Steps an engine frame by frame in tests.

#include "platform/engine/Engine.h"

#include <functional>

namespace platform::test {

// Runs frames of `step` seconds until `done` holds (checked after each frame) and returns how many
// it took, or -1 after `limit` frames.
inline int FramesUntil(engine::Engine& e, float step, const std::function<bool()>& done, int limit = 500) {
  for (int i = 1; i <= limit; ++i) {
    e.Frame(step);
    if (done()) return i;
  }
  return -1;
}

}  // namespace platform::test
