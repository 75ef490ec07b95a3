#pragma once
// Hides its object when an animation's end calls DisableObjects by name.

#include "platform/engine/Behaviour.h"

class DisableMe : public engine::Behaviour<DisableMe> {
 public:
  static constexpr const char* kClassName = "DisableMe";
  static void Register(engine::ClassBuilder<DisableMe>& b);

  void DisableObjects();
};
