#pragma once
// Hides its object when an animation's end calls DisableObjects by name.

#include "platform/engine/Behaviour.h"

namespace scenery {
class DisableMe : public platform::engine::Behaviour<DisableMe> {
 public:
  static constexpr const char* kClassName = "DisableMe";
  static void Register(platform::engine::ClassBuilder<DisableMe>& b);

  void DisableObjects();
};
}  // namespace scenery
