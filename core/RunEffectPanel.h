#pragma once
// The transition overlay between scenes: opens when it starts, closes on request.

#include "platform/engine/Behaviour.h"

namespace core {
class RunEffectPanel : public platform::engine::Behaviour<RunEffectPanel> {
 public:
  static constexpr const char* kClassName = "RunEffectPanel";
  static void Register(platform::engine::ClassBuilder<RunEffectPanel>& b);

  void Start() override;
  void CallClose();      // fires the closing trigger
  void RemoveSelf();     // the opening has played

  bool startOpen = true;
  float timeRun = 1.1f;
};
}  // namespace core
