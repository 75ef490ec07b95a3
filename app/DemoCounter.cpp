/*
 * Counts frames, fixed steps, pulses and routine ticks for one scene object while turning it.
 * Start sets off the repeated call and the routine, the engine's callbacks drive the rest, and the
 * counts reach the dump through a report section that lives from Start to OnDestroy.
 */
#include "app/DemoCounter.h"

#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "platform/store/SettingsStore.h"

namespace app {

void DemoCounter::Register(platform::engine::ClassBuilder<DemoCounter>& b) {
  b.Method("Pulse", &DemoCounter::Pulse);
  b.Method("SetTimeScale", &DemoCounter::SetTimeScale);
  b.ReportedField("frames", &DemoCounter::frames);
  b.ReportedField("steps", &DemoCounter::steps);
  b.ReportedField("pulses", &DemoCounter::pulses);
  b.ReportedField("halfSeconds", &DemoCounter::halfSeconds);
  b.ReportedField("spin", &DemoCounter::spin);
}

void DemoCounter::Start() {
  InvokeRepeating(&DemoCounter::Pulse, 1.0f, 1.0f);
  StartRoutine(CountHalfSeconds());
  // The lambda keeps a bare `this`, so OnDestroy has to remove the section before the component is
  // gone.
  platform::engine::StateReport::SetSection("demo", [this] { return platform::engine::StateReport::Fields(*this); });
}

void DemoCounter::Update() {
  ++frames;
  // A frame of 1/60 s adds 1.5 degrees; the sum is not wrapped at 360.
  spin += 90.0f * platform::engine::Time::DeltaTime();
  GetObject().SetLocalEulerAngles({0, spin, 0});
}

void DemoCounter::FixedUpdate() { ++steps; }

void DemoCounter::OnDestroy() { platform::engine::StateReport::RemoveSection("demo"); }

void DemoCounter::Pulse() {
  ++pulses;
  if (auto* store = platform::store::SettingsStore::Current()) {
    store->SetInt("DemoPulses", store->GetInt("DemoPulses") + 1);
    store->Flush();
  }
}

void DemoCounter::SetTimeScale(float scale) { platform::engine::Time::SetTimeScale(scale); }

platform::engine::Routine DemoCounter::CountHalfSeconds() {
  for (;;) {
    // Waiting comes first, so the count is still 0 at the start.
    co_await platform::engine::WaitSeconds{0.5f};
    ++halfSeconds;
  }
}

}  // namespace app
