#pragma once
// The 3-2-1 count-down after a pause: a copy of the number effect counts down and then lets time run.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

namespace engine {
class Text;
}

class MessageTimeCount : public engine::Behaviour<MessageTimeCount> {
 public:
  static constexpr const char* kClassName = "MessageTimeCount";
  static void Register(engine::ClassBuilder<MessageTimeCount>& b);

  void StartCount();

  engine::Object* effectTimeShow = nullptr;  // template with an UpdateCountTime
  engine::Vector3 pointShow{0, -35, 0};
  int numberBegin = 3;
  engine::Text* textStartIn = nullptr;
};
