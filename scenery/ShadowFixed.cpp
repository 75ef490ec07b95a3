/*
 * Probes for the ground below the character on each update, then places, creates or hides a single
 * shadow copy. The methods reach that copy through LiveShadow, because it can be destroyed along
 * with the page that holds it. shadowShow and shadowId describe the same copy and must be set and
 * cleared together.
 */
#include "scenery/ShadowFixed.h"

#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace scenery {
void ShadowFixed::Register(platform::engine::ClassBuilder<ShadowFixed>& b) {
  b.Method("RemoveShadow", &ShadowFixed::RemoveShadow);
  b.Method("SetActiveShadow", &ShadowFixed::SetActiveShadow);
  b.Ref("fakeShadow", &ShadowFixed::fakeShadow);
  b.Ref("pointRaycast", &ShadowFixed::pointRaycast);
  b.Field("colliderAllow", &ShadowFixed::colliderAllow);
  b.Ref("shadowShow", &ShadowFixed::shadowShow);
}

void ShadowFixed::Update() {
  const bool onHighScore = core::Modules::containHighScore && core::Modules::containHighScore->ActiveInHierarchy();
  const bool onMainGame = core::Modules::containMainGame && core::Modules::containMainGame->ActiveInHierarchy();
  // With neither page showing, the copy is left as it is, neither moved nor hidden.
  if (!onHighScore && !onMainGame) return;

  platform::engine::Object* shadow = LiveShadow();
  bool found = false;
  // During the bonus transition no probe is cast, so found stays false and the copy is hidden
  // below.
  if (core::Modules::statusGame != core::StatusGame::bonusEffect && (pointRaycast || core::Modules::mainCharacter)) {
    const platform::engine::Vector3 from = pointRaycast ? pointRaycast->Position()
                                              : core::Modules::mainCharacter->Position() + platform::engine::Vector3{0, kAboveCharacter, 0};
    auto& physics = GetObject().GetEngine().GetSystem<platform::physics::PhysicsWorld>();
    found = physics.Raycast(from, {0, -1, 0}, kProbeLength, colliderAllow, &hit);
  }
  if (!found) {
    if (shadow) shadow->SetActive(false);
    return;
  }
  if (!shadow) {
    if (!fakeShadow) return;
    // The high-score page wins if both are active. An existing copy is not moved to another parent
    // when the page changes.
    platform::engine::Object* parent = onHighScore ? core::Modules::containHighScore : core::Modules::containMainGame;
    shadow = GetObject().GetEngine().Instantiate(*fakeShadow, hit.point, platform::engine::Quaternion::Identity(), parent);
    shadow->SetActive(true);  // the template may be kept hidden
    shadowShow = shadow;
    shadowId = shadow->InstanceId();
  } else if (!shadow->ActiveSelf()) {
    shadow->SetActive(true);
  }
  shadow->SetPosition(hit.point + platform::engine::Vector3{0, kLift, 0});
}

void ShadowFixed::OnDestroy() { RemoveShadow(); }

void ShadowFixed::RemoveShadow() {
  if (platform::engine::Object* shadow = LiveShadow()) GetObject().GetEngine().Destroy(shadow);
  shadowShow = nullptr;
  shadowId = 0;
}

// Lasts only until the next Update on an active page, which shows the copy again on a hit and
// hides it on a miss.
void ShadowFixed::SetActiveShadow(bool value) {
  if (platform::engine::Object* shadow = LiveShadow()) shadow->SetActive(value);
}

platform::engine::Object* ShadowFixed::LiveShadow() {
  if (!shadowShow) return nullptr;
  platform::engine::Object* live = GetObject().GetEngine().FindObjectById(shadowId);
  // The id lookup comes first because shadowShow may point to a destroyed object; it is compared
  // here, not dereferenced. Since shadowShow is not null, a failed lookup differs from it and ends
  // the test before live is used.
  if (live != shadowShow || live->IsDestroyed()) {
    shadowShow = nullptr;   // destroyed with its page, or by a scene load
    shadowId = 0;
    return nullptr;
  }
  return live;
}
}  // namespace scenery
