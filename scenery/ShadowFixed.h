#pragma once
// A blob shadow under a character on the menu and the new-best-score page: a probe cast straight
// down finds the ground, and one copy of the shadow template is kept there, shown while the probe
// hits and hidden while it misses or while the bonus transition plays. Without a probe point of its
// own the probe starts a little above the game's current character, so that one scene object can
// serve every character the run preparation creates.

#include "platform/engine/Behaviour.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>

namespace scenery {
class ShadowFixed : public platform::engine::Behaviour<ShadowFixed> {
 public:
  static constexpr const char* kClassName = "ShadowFixed";
  static void Register(platform::engine::ClassBuilder<ShadowFixed>& b);

  void Update() override;
  void OnDestroy() override;   // the copy goes with its character

  void RemoveShadow();                // destroys the copy, if there is one
  void SetActiveShadow(bool value);   // shows or hides the copy, if there is one

  platform::engine::Object* fakeShadow = nullptr;      // the template to copy
  platform::engine::Object* pointRaycast = nullptr;    // where the probe starts; none: above Modules.mainCharacter
  std::uint32_t colliderAllow = 0;           // layers the probe may hit
  platform::engine::Object* shadowShow = nullptr;      // the copy once made
  platform::physics::RaycastHit hit;                    // the last probe's result

  static constexpr float kProbeLength = 50.0f;
  static constexpr float kLift = 0.1f;       // above the ground, so it is not hidden in it
  static constexpr float kAboveCharacter = 1.0f;  // probe start above a character's feet, clear of the ground

 private:
  platform::engine::Object* LiveShadow();              // the copy, nullptr once it was destroyed elsewhere
  int shadowId = 0;                          // the copy's instance id
};
}  // namespace scenery
