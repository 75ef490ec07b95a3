#pragma once
// Hides its object as soon as the watched image shows a picture (a placeholder over a picture that
// arrives later, such as a downloaded avatar).

#include "platform/engine/Behaviour.h"

namespace engine {
class Image;
}

class AutoDisableMe : public engine::Behaviour<AutoDisableMe> {
 public:
  static constexpr const char* kClassName = "AutoDisableMe";
  static void Register(engine::ClassBuilder<AutoDisableMe>& b);

  void FixedUpdate() override;

  engine::Image* imageCheck = nullptr;  // the image watched for a picture
};
