#pragma once
// The moving track: segments from the scene pools placed end to end along z and moved towards the
// runner every frame, recycled once behind it, with the speed ramp, the distance score, the bonus
// scene run backward, the resume point and the slide of the track at game over. It also keeps the
// rival panel of a run current (TerrainController_Rival.cpp): the points still missing to the rival
// above, and when the score passes them a floating copy of the rival and the next one in its place.

#include "core/AvatarLoader.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::render {
class Sprite;
}  // namespace platform::render
namespace platform::net {
class HttpRequest;
}  // namespace platform::net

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

  // ---- the rival chase ----
  void UpdateRival();       // once per frame of a counted score, while the rival panel shows
  void TakeRival();         // the last rival of the lists takes the panel (placeholder, then its picture)
  void CreateEffectAvatar(std::shared_ptr<platform::render::Sprite> newSprite, const std::string& newName);  // at most one per 0.2 s
  void LoadImage(const std::string& url);     // the panel's picture; at most one request per 0.2 s
  void LoadImageNow(const std::string& url);  // the same without the limit (the panel's set-up)
  void ResetRival();        // a new game: no picture on its way, no copy floating, no points shown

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
  float oldTimeEffect = -1, oldTimeLoad = -1;  // game times of the last floating copy and picture request
  static constexpr float kRivalGap = 0.2f;     // seconds between two floating copies, or two picture requests
  static constexpr int kEffectAvatarPool = 6;  // copies that can float at once (one per 0.2 s, for 1 s)

 private:
  void TakeConfiguration();
  void HideAllShown();
  void ReverseAtBonusStart(bool handleSafe);
  void ShowBonusRoadCaption();
  void AddScore(float distance);
  void BuildEffectAvatarPool();
  void HideRivalPanel();
  platform::engine::Routine ShowRivalPicture(std::shared_ptr<platform::net::HttpRequest> request, std::uint64_t load);
  const std::vector<TerrainInformation*>* Pool() const;
  size_t CodeCount() const;

  bool configured = false;  // the configured counts and the pool have been taken
  std::array<char, 16> scoreText{'0', '0', '0', '0', '0', '0', '0', '\0'};
  core::AvatarLoader avatars;                         // the rivals' pictures
  std::uint64_t avatarLoad = 0;                 // the latest picture request; an older reply is dropped
  std::vector<platform::engine::Object*> effectAvatars;   // the floating copies, made once and reused
  size_t nextEffectAvatar = 0;
  long long shownMissing = -1;                  // the points last shown as missing (-1: none)
};
}  // namespace track
