/*
 * Reads and writes the clock values held by the current Engine, so callers need no engine of their
 * own. Each call looks the engine up again, and only the time scale and the target frame rate can
 * be set from here.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace platform::engine {

float Time::DeltaTime() { return Engine::Current().GetTime().deltaTime; }
float Time::UnscaledDeltaTime() { return Engine::Current().GetTime().unscaledDeltaTime; }
float Time::SmoothDeltaTime() { return Engine::Current().GetTime().smoothDeltaTime; }
float Time::FixedDeltaTime() { return Engine::Current().GetTime().fixedDeltaTime; }
double Time::GameTime() { return Engine::Current().GetTime().gameTime; }
double Time::UnscaledTime() { return Engine::Current().GetTime().unscaledTime; }
float Time::TimeScale() { return Engine::Current().GetTime().timeScale; }
// A scale of -0.5 is stored as 0, which stops game time instead of running it backwards.
void Time::SetTimeScale(float scale) { Engine::Current().GetTime().timeScale = scale < 0 ? 0 : scale; }
std::int64_t Time::FrameCount() { return Engine::Current().GetTime().frameCount; }
int Time::TargetFrameRate() { return Engine::Current().GetTime().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Engine::Current().GetTime().targetFrameRate = fps; }

}  // namespace platform::engine
