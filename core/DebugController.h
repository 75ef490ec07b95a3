#pragma once
// The optional debug overlay: the frame rate once a second, trimmed to its last 30 lines.

#include "platform/engine/Behaviour.h"

namespace engine {
class Text;
}

class DebugController : public engine::Behaviour<DebugController> {
 public:
  static constexpr const char* kClassName = "DebugController";
  static void Register(engine::ClassBuilder<DebugController>& b);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void AddFps();      // appends "\nFPS:" and the smoothed frame rate
  void TrimLines();   // keeps the last 30 lines

  static constexpr int kMaxLines = 30;
  engine::Text* textDebug = nullptr;
  bool checkFPS = false;
};
