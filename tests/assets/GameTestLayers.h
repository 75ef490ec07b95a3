#pragma once
// The game's test scenes name its layers ("ZOD-Hero", "ZOD-Barrier", ...), as its code does: including
// this defines them before any test runs, as start-up does before the first scene.

#include "assets/GameLayers.h"

namespace gametest {
inline const bool kGameLayersDefined = (GameLayers::Define(), true);
}  // namespace gametest
