#pragma once
// The description of an obstacle's collider on a track segment: how the runner's contacts with it are
// read and what a hoverboard save does to it. Template data only; the runner reads it at each contact.

#include "platform/engine/Behaviour.h"
#include "runner/TypeBarrier.h"
#include "runner/TypeFalling.h"

namespace runner {
class BarrierInformation : public platform::engine::Behaviour<BarrierInformation> {
 public:
  static constexpr const char* kClassName = "BarrierInformation";
  static void Register(platform::engine::ClassBuilder<BarrierInformation>& b);

  void Start() override;  // an empty parentBarrier means the obstacle's own object

  bool supportSkis = false;                      // a hoverboard may ride along its side
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::back;   // the crash a frontal hit causes
  bool isWallLeft = false;                       // a side wall: frontal and upper contacts count as the left side
  bool isWallRight = false;
  bool neverDestroy = false;                     // survives a hoverboard save and counts as ground
  platform::engine::Object* parentBarrier = nullptr;       // what a hoverboard save hides
};
}  // namespace runner
