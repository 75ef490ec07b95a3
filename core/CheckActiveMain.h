#pragma once
// Shows the track pool together with the main page and hides it with it.

#include "platform/engine/Behaviour.h"

namespace core {
class CheckActiveMain : public platform::engine::Behaviour<CheckActiveMain> {
 public:
  static constexpr const char* kClassName = "CheckActiveMain";
  void OnEnable() override;
  void OnDisable() override;
};
}  // namespace core
