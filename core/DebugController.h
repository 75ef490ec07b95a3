#pragma once
// The optional debug overlay: the frame rate once a second, trimmed to its last 30 lines.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace core {
class DebugController : public platform::engine::Behaviour<DebugController> {
 public:
  static constexpr const char* kClassName = "DebugController";
  static void Register(platform::engine::ClassBuilder<DebugController>& b);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void AddFps();      // appends "\nFPS:" and the smoothed frame rate
  void TrimLines();   // keeps the last 30 lines

  static constexpr int kMaxLines = 30;
  platform::ui::Text* textDebug = nullptr;
  bool checkFPS = false;
};
}  // namespace core
