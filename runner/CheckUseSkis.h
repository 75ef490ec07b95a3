#pragma once
// A spare board on a character model: shown while boards are in stock and none is attached at the
// board's bone, hidden otherwise. Checked once per physics step.

#include "platform/engine/Behaviour.h"

namespace runner {
class CheckUseSkis : public platform::engine::Behaviour<CheckUseSkis> {
 public:
  static constexpr const char* kClassName = "CheckUseSkis";
  static void Register(platform::engine::ClassBuilder<CheckUseSkis>& b);

  void FixedUpdate() override;

  platform::engine::Object* boneControllSkis = nullptr;  // the bone a ridden board attaches to
  platform::engine::Object* meshShowSkis = nullptr;      // the spare board's model
};
}  // namespace runner
