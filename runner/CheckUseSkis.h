#pragma once
// A spare board on a character model: shown while boards are in stock and none is attached at the
// board's bone, hidden otherwise. Checked once per physics step.

#include "platform/engine/Behaviour.h"

class CheckUseSkis : public engine::Behaviour<CheckUseSkis> {
 public:
  static constexpr const char* kClassName = "CheckUseSkis";
  static void Register(engine::ClassBuilder<CheckUseSkis>& b);

  void FixedUpdate() override;

  engine::Object* boneControllSkis = nullptr;  // the bone a ridden board attaches to
  engine::Object* meshShowSkis = nullptr;      // the spare board's model
};
