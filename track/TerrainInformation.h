#pragma once
// The descriptor of a track segment, on every template and pooled copy. A pass of the segment shows
// its "display" objects and hides its "instead" objects, each put back where the scan found it.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

#include <string>
#include <vector>

namespace track {
class TerrainInformation : public platform::engine::Behaviour<TerrainInformation> {
 public:
  static constexpr const char* kClassName = "TerrainInformation";
  static void Register(platform::engine::ClassBuilder<TerrainInformation>& b);

  void Update() override;            // the deferred reset, a few objects a frame

  void GetStart();                   // scans a new pooled copy once
  void Restart(bool handleSafe);     // resets for a new pass, now or over the next frames

  std::string codeTerrain = "A00";
  float lengthTerrain = 5.0f;        // along z; the origin is the centre
  std::vector<std::string> listTerrainRan;
  int percentRan = 0;
  bool supportMenu = true;
  platform::engine::Object* objectTwoSide = nullptr;
  platform::engine::Object* containDisplays = nullptr;
  platform::engine::Object* containInsteads = nullptr;
  platform::engine::Object* coinDisplays = nullptr;
  platform::engine::Object* coinInsteads = nullptr;
  std::vector<platform::engine::Object*> listObjectChilds;
  std::vector<platform::engine::Object*> listDisplays, listInsteads;
  std::vector<platform::engine::Vector3> listOriginPointDisplays, listOriginPointInsteads;
  int runReset = 0, typeReset = 0;
  bool startReset = false;
  int handelPerTime = 10;

 private:
  bool ResetStep();                  // one deferred step; false when the reset is complete
  void ShowDisplay(size_t index);
};
}  // namespace track
