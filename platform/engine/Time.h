#pragma once
// The engine's clocks. Game time advances by the frame time times the time scale; with a time scale
// of 0 it stands still, and so do physics steps and delayed calls, while per-frame calls still run.
// Unscaled time always advances. Inside FixedUpdate the frame time is the physics step.

#include <cstdint>

namespace platform::engine {

struct TimeState {
  double gameTime = 0;             // seconds of game time since the engine started
  double unscaledTime = 0;         // seconds of real (or headless) time since the engine started
  double fixedTime = 0;            // game time of the last physics step
  float deltaTime = 0;             // game time of this frame (the step length inside FixedUpdate)
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;       // frame time averaged over recent frames
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;    // the physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is cut to this, which caps the catch-up steps
  int targetFrameRate = 60;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float SmoothDeltaTime();
  static float FixedDeltaTime();
  static double GameTime();
  static double UnscaledTime();
  static float TimeScale();
  static void SetTimeScale(float scale);   // negative values become 0
  static std::int64_t FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace platform::engine
