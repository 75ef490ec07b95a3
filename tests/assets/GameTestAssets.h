#pragma once
// The game's test scenes name its layers ("ZOD-Hero", "ZOD-Barrier", ...), models and pictures, as its
// code and scene data do: including this registers them before any test runs, as start-up does
// before the first scene.

#include "assets/RegisterGameAssets.h"

namespace assets::test {
inline const bool kGameAssetsRegistered = (RegisterGameAssets(), true);
}  // namespace assets::test
