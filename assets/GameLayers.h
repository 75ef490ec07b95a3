#pragma once
// The game's physics and render layers ("ZOD-Terrain", "ZOD-Hero", ...) and the colours the desktop's
// collider view draws them in. Scene data, the physics filters and the runner's ray casts name them,
// so they are defined before any scene is built; the numbers are the ones stored scenes were made with.

namespace assets {
class GameLayers {
 public:
  static void Define();  // names the layers (and their collider colours); again is harmless
};
}  // namespace assets
