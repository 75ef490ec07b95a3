#pragma once
// Hides its object as soon as the watched image shows a picture (a placeholder over a picture that
// arrives later, such as a downloaded avatar).

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Image;
}  // namespace platform::ui

namespace scenery {
class AutoDisableMe : public platform::engine::Behaviour<AutoDisableMe> {
 public:
  static constexpr const char* kClassName = "AutoDisableMe";
  static void Register(platform::engine::ClassBuilder<AutoDisableMe>& b);

  void FixedUpdate() override;

  platform::ui::Image* imageCheck = nullptr;  // the image watched for a picture
};
}  // namespace scenery
