/*
 * Claims engine layers 8 to 13 from one constant table, giving each a name and a collider colour.
 */
#include "assets/GameLayers.h"

#include "platform/base/Log.h"
#include "platform/engine/Color.h"
#include "platform/engine/Layers.h"

namespace assets {
namespace {
struct GameLayer {
  int number;
  const char* name;
  platform::engine::Color colliderColour;  // clear: its colliders are not drawn
};

// Layer 11 is the one entry with alpha 0; the others are opaque.
constexpr GameLayer kLayers[] = {
    {8, "ZOD-Terrain", {0.52f, 0.56f, 0.60f, 1}}, {9, "ZOD-Barrier", {0.90f, 0.36f, 0.20f, 1}},
    {10, "ZOD-Hero", {0.20f, 0.50f, 0.95f, 1}},   {11, "ZOD-Night", {0, 0, 0, 0}},
    {12, "ZOD-Item", {1.00f, 0.82f, 0.15f, 1}},   {13, "ZOD-Enemy", {0.55f, 0.25f, 0.75f, 1}},
};
}  // namespace

void GameLayers::Define() {
  for (const GameLayer& layer : kLayers) {
    // A refused layer is logged and the loop goes on to the rest.
    if (!platform::engine::Layers::Define(layer.number, layer.name, layer.colliderColour)) {
      platform::base::LogF(platform::base::LogLevel::Error, "layer %d is taken: '%s' cannot be defined", layer.number, layer.name);
    }
  }
}
}  // namespace assets
