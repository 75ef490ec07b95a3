#pragma once
// How the runner reads a contact with an obstacle.

namespace runner {
enum class TypeBarrier : int {
  normal = 0,     // frontal hits crash, landings on top carry the runner
  alwaysFall = 1, // any contact from the front or above is a crash
  neverFall = 2,  // the runner climbs it (ramps): straight-ahead contacts in its lane carry the runner
  slowSpeed = 3,  // a contact only makes the runner stumble
};
}  // namespace runner
