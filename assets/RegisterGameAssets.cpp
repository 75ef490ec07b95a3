/*
 * Runs the layer, model and icon registrations in turn, keeping no state of its own.
 */
#include "assets/RegisterGameAssets.h"

#include "assets/GameIcons.h"
#include "assets/GameLayers.h"
#include "assets/GameModels.h"

namespace assets {
void RegisterGameAssets() {
  GameLayers::Define();
  GameModels::Register();
  GameIcons::Register();
}
}  // namespace assets
