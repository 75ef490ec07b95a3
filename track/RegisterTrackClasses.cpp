/*
 * Hands the engine's class registry one instantiation per component of the track, in a single
 * plain list; the two list holders for codes and instances are not components and stay out. A new
 * component needs its include and its line here to be found by name.
 */
#include "track/RegisterTrackClasses.h"

#include "track/BonusRoadDown.h"
#include "track/ChangeHeightFog.h"
#include "track/ChangeLightFence.h"
#include "track/CreatePoolTerrains.h"
#include "track/CurvedController.h"
#include "track/EnemyController.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"
#include "platform/engine/Behaviour.h"

namespace track {
void RegisterTrackClasses() {
  platform::engine::RegisterClass<TerrainInformation>();
  platform::engine::RegisterClass<CreatePoolTerrains>();
  platform::engine::RegisterClass<TerrainController>();
  platform::engine::RegisterClass<EnemyController>();
  platform::engine::RegisterClass<ChangeHeightFog>();
  platform::engine::RegisterClass<BonusRoadDown>();
  platform::engine::RegisterClass<CurvedController>();
  platform::engine::RegisterClass<ChangeLightFence>();
}
}  // namespace track
