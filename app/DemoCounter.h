#pragma once
// The demo scene's one component: counts what the engine does for it and shows it in the dump.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace app {

class DemoCounter : public platform::engine::Behaviour<DemoCounter> {
 public:
  static constexpr const char* kClassName = "DemoCounter";
  static void Register(platform::engine::ClassBuilder<DemoCounter>& b);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void Pulse();                         // every second of game time
  void SetTimeScale(float scale);       // for scripts: pause and resume the demo
  platform::engine::Routine CountHalfSeconds();   // a routine that ticks every half second

  int frames = 0;                       // Update calls
  int steps = 0;                        // FixedUpdate calls
  int pulses = 0;                       // Pulse calls
  int halfSeconds = 0;                  // routine ticks
  float spin = 0;                       // degrees turned, 90 per second of game time
};

}  // namespace app
