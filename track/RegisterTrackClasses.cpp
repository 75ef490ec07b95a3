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

void RegisterTrackClasses() {
  engine::RegisterClass<TerrainInformation>();
  engine::RegisterClass<CreatePoolTerrains>();
  engine::RegisterClass<TerrainController>();
  engine::RegisterClass<EnemyController>();
  engine::RegisterClass<ChangeHeightFog>();
  engine::RegisterClass<BonusRoadDown>();
  engine::RegisterClass<CurvedController>();
  engine::RegisterClass<ChangeLightFence>();
}
