#pragma once
// One number of the count-down; its animation calls UpdateValueCount once per number.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace core {
class UpdateCountTime : public platform::engine::Behaviour<UpdateCountTime> {
 public:
  static constexpr const char* kClassName = "UpdateCountTime";
  static void Register(platform::engine::ClassBuilder<UpdateCountTime>& b);

  void Start() override;
  void UpdateValueCount();  // the next number; at 0 time runs again
  void ShowNumber();

  platform::engine::Object* parentMe = nullptr;
  int timeBegin = 3;
  platform::ui::Text* myText = nullptr;
};
}  // namespace core
