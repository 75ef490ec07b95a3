#include "track/CreatePoolTerrains.h"

#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "track/TerrainInformation.h"

namespace track {
void CreatePoolTerrains::Register(platform::engine::ClassBuilder<CreatePoolTerrains>& b) {
  b.Method("CallStart", &CreatePoolTerrains::CallStart);
  b.Field("totalObject", &CreatePoolTerrains::totalObject);
  b.Field("runTime", &CreatePoolTerrains::runTime);
  b.Field("mesStart", &CreatePoolTerrains::mesStart);
  b.RefList("listTypeTerrain", &CreatePoolTerrains::listTypeTerrain);
  b.Field("listIndexScenesNormal", &CreatePoolTerrains::listIndexScenesNormal);
  b.Field("listIndexScenesBonus", &CreatePoolTerrains::listIndexScenesBonus);
}

void CreatePoolTerrains::OnDestroy() {
  if (core::Modules::poolTerrains == &GetObject()) core::Modules::poolTerrains = nullptr;
}

void CreatePoolTerrains::CallStart() {
  indexI = indexJ = runTime = 0;
  listTerrainNow.clear();
  listUseTerrain.clear();
  totalObject = 0;
  for (const auto& scene : listSceneTerrain) totalObject += static_cast<int>(scene.listTerrain.size());
  mesStart = true;
}

float CreatePoolTerrains::GetPercent() const {
  // With nothing to build the pool is complete once started (the loading bar would wait forever).
  if (totalObject <= 0) return mesStart ? 1.0f : 0.0f;
  return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

void CreatePoolTerrains::FixedUpdate() {
  if (mesStart && runTime < totalObject) BuildOne();
}

void CreatePoolTerrains::BuildAllNow() {
  while (mesStart && runTime < totalObject) BuildOne();
}

void CreatePoolTerrains::BuildOne() {
  // Scenes with an empty code list contribute an empty pool.
  while (indexI < static_cast<int>(listSceneTerrain.size()) && listSceneTerrain[indexI].listTerrain.empty()) {
    listUseTerrain.emplace_back();
    ++indexI;
  }
  if (indexI >= static_cast<int>(listSceneTerrain.size())) {
    runTime = totalObject;
    return;
  }
  const auto& codes = listSceneTerrain[indexI].listTerrain;
  const std::string& code = codes[indexJ];
  TerrainInformation* instance = nullptr;
  for (platform::engine::Object* t : listTypeTerrain) {
    auto* info = t ? t->GetComponent<TerrainInformation>() : nullptr;
    if (!info || info->codeTerrain != code) continue;
    platform::engine::Object* copy = GetObject().GetEngine().Instantiate(*t, &GetObject());
    instance = copy->GetComponent<TerrainInformation>();
    instance->GetStart();
    // Shown once while loading, so that its colliders and components are made ready now and not
    // when the copy first comes into view during a run.
    copy->SetActive(true);
    copy->SetActive(false);
    break;
  }
  listTerrainNow.push_back(instance);
  ++runTime;
  ++indexJ;
  if (indexJ >= static_cast<int>(codes.size())) {
    listUseTerrain.emplace_back(std::move(listTerrainNow));
    listTerrainNow = {};
    ++indexI;
    indexJ = 0;
  }
}
}  // namespace track
