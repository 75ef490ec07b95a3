#pragma once
// Builds the pools of track segments while the game loads: one copy per code of every scene's code
// list, one copy per physics step so the loading screen keeps moving. Survives scene loads.

#include "platform/engine/Behaviour.h"
#include "track/ListCodeTerrain.h"
#include "track/ListUseTerrain.h"

#include <vector>

namespace track {
class CreatePoolTerrains : public platform::engine::Behaviour<CreatePoolTerrains> {
 public:
  static constexpr const char* kClassName = "CreatePoolTerrains";
  static void Register(platform::engine::ClassBuilder<CreatePoolTerrains>& b);

  void FixedUpdate() override;
  void OnDestroy() override;  // the registered pool goes with it

  void CallStart();                 // begins building
  float GetPercent() const;         // share built so far, 0..1
  bool IsComplete() const { return totalObject > 0 && runTime >= totalObject; }
  void BuildAllNow();               // builds whatever is left at once (tools and tests)

  std::vector<platform::engine::Object*> listTypeTerrain;     // the catalogue of segment templates
  std::vector<ListCodeTerrain> listSceneTerrain;    // code list of each scene
  std::vector<ListUseTerrain> listUseTerrain;       // pool of each scene, filled here
  std::vector<int> listIndexScenesNormal;           // which scenes are normal roads and which bonus
  std::vector<int> listIndexScenesBonus;            // roads, handed to the track in the main scene
  int totalObject = 0;
  int runTime = 0;
  bool mesStart = false;
  int indexI = 0, indexJ = 0;
  std::vector<TerrainInformation*> listTerrainNow;

 private:
  void BuildOne();
};
}  // namespace track
