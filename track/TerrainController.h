#pragma once
// The moving track: segments from the scene pools placed end to end along z and moved towards the
// runner every frame, recycled once behind it, with the speed ramp, the distance score, the bonus
// scene run backward, the resume point and the slide of the track at game over.

#include "platform/engine/Behaviour.h"

#include <array>
#include <string>
#include <vector>

namespace track {
class CreatePoolTerrains;
class TerrainInformation;

class TerrainController : public platform::engine::Behaviour<TerrainController> {
 public:
  static constexpr const char* kClassName = "TerrainController";
  static void Register(platform::engine::ClassBuilder<TerrainController>& b);

  struct ResumePoint {
    float scene = 0, index = 0, z = 0, ground = 0;
  };

  void Start() override;
  void LateUpdate() override;   // after every other per-frame update
  void OnDestroy() override;

  void ResetTerrain();                      // rebuilds the track from the resume point in Modules
  void SetNewScene(int indexScene);         // a normal scene (-1: a different one, or back from the bonus scene)
  void SetBonusScene();                     // the bonus scene, run backward first
  ResumePoint GetPointRunTerrain();
  void GetListCodeTerrainNow();             // the codes on show into listCodeTerrain
  void AddNewTerrain(bool handleSafe);      // places the next segment
  void UpdateSpeedMap();                    // one step of the speed ramp
  void UpdateSpeedBack();                   // speeds the backward pass up
  const char* ScoreText() const { return scoreText.data(); }  // the score as shown, seven digits

  int indexScenesNow = 0;
  std::vector<int> listIndexScenesNormal;
  std::vector<int> listIndexScenesBonus;
  int maxShowTerrainFront = 4;
  int maxShowTerrainBack = 4;
  int originMaxShowFront = 4, originMaxShowBack = 4;
  int runFront = 1;
  std::vector<TerrainInformation*> listShowTerrain;
  int runCodeTerrain = 0;
  float pointCodeTerrain = 0;
  std::string listCodeTerrain;
  float numEditSpeed = 0.75f;
  float pointBySpeed = 1.0f;
  float timeChangeSpeed = 3.0f;
  float stepSpeedMove = 0.001f;
  float destanShowMore = 15.0f;
  platform::engine::Object* effectAvatar = nullptr;
  platform::engine::Object* containEffectAvatar = nullptr;
  CreatePoolTerrains* poolTerrains = nullptr;
  float oldSpeedGame = 1.0f;
  int oldIndexScenesNow = -1;
  float pointFirst = 0;
  float distanEffect = 3.0f;
  float speedEffect = 0.25f;
  float oldTimeEffect = 0, oldTimeLoad = 0;

 private:
  void TakeConfiguration();
  void HideAllShown();
  void ReverseAtBonusStart(bool handleSafe);
  void ShowBonusRoadCaption();
  void AddScore(float distance);
  const std::vector<TerrainInformation*>* Pool() const;
  size_t CodeCount() const;

  bool configured = false;  // the configured counts and the pool have been taken
  std::array<char, 16> scoreText{'0', '0', '0', '0', '0', '0', '0', '\0'};
};
}  // namespace track
