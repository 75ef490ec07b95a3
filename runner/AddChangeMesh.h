#pragma once
// Puts a copy of a model template under its own object when it starts (a board's or character's
// extra parts).

#include "platform/engine/Behaviour.h"

class AddChangeMesh : public engine::Behaviour<AddChangeMesh> {
 public:
  static constexpr const char* kClassName = "AddChangeMesh";
  static void Register(engine::ClassBuilder<AddChangeMesh>& b);

  void Start() override;

  engine::Object* objectCheck = nullptr;  // the template copied
  engine::Object* created = nullptr;      // the copy made at start
};
