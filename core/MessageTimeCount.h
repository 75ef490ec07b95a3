#pragma once
// The 3-2-1 count-down after a pause: a copy of the number effect counts down and then lets time run.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace core {
class MessageTimeCount : public platform::engine::Behaviour<MessageTimeCount> {
 public:
  static constexpr const char* kClassName = "MessageTimeCount";
  static void Register(platform::engine::ClassBuilder<MessageTimeCount>& b);

  void StartCount();

  platform::engine::Object* effectTimeShow = nullptr;  // template with an UpdateCountTime
  platform::engine::Vector3 pointShow{0, -35, 0};
  int numberBegin = 3;
  platform::ui::Text* textStartIn = nullptr;
};
}  // namespace core
