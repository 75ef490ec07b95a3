#pragma once
// One number of the count-down; its animation calls UpdateValueCount once per number.

#include "platform/engine/Behaviour.h"

namespace engine {
class Text;
}

class UpdateCountTime : public engine::Behaviour<UpdateCountTime> {
 public:
  static constexpr const char* kClassName = "UpdateCountTime";
  static void Register(engine::ClassBuilder<UpdateCountTime>& b);

  void Start() override;
  void UpdateValueCount();  // the next number; at 0 time runs again
  void ShowNumber();

  engine::Object* parentMe = nullptr;
  int timeBegin = 3;
  engine::Text* myText = nullptr;
};
