#pragma once
// Puts a copy of a model template under its own object when it starts (a board's or character's
// extra parts).

#include "platform/engine/Behaviour.h"

namespace runner {
class AddChangeMesh : public platform::engine::Behaviour<AddChangeMesh> {
 public:
  static constexpr const char* kClassName = "AddChangeMesh";
  static void Register(platform::engine::ClassBuilder<AddChangeMesh>& b);

  void Start() override;

  platform::engine::Object* objectCheck = nullptr;  // the template copied
  platform::engine::Object* created = nullptr;      // the copy made at start
};
}  // namespace runner
