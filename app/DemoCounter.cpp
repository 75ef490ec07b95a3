#include "app/DemoCounter.h"

#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "platform/store/SettingsStore.h"

namespace app {

void DemoCounter::Register(engine::ClassBuilder<DemoCounter>& b) {
  b.Method("Pulse", &DemoCounter::Pulse);
  b.Method("SetTimeScale", &DemoCounter::SetTimeScale);
  b.Field("frames", &DemoCounter::frames);
  b.Field("steps", &DemoCounter::steps);
  b.Field("pulses", &DemoCounter::pulses);
  b.Field("halfSeconds", &DemoCounter::halfSeconds);
  b.Field("spin", &DemoCounter::spin);
}

void DemoCounter::Start() {
  InvokeRepeating(&DemoCounter::Pulse, 1.0f, 1.0f);
  StartRoutine(CountHalfSeconds());
  engine::StateReport::SetSection("demo", [this] {
    return platform::Json{{"frames", frames}, {"steps", steps}, {"pulses", pulses},
                          {"halfSeconds", halfSeconds}, {"spin", spin}};
  });
}

void DemoCounter::Update() {
  ++frames;
  spin += 90.0f * engine::Time::DeltaTime();
  GetObject().SetLocalEulerAngles({0, spin, 0});
}

void DemoCounter::FixedUpdate() { ++steps; }

void DemoCounter::OnDestroy() { engine::StateReport::RemoveSection("demo"); }

void DemoCounter::Pulse() {
  ++pulses;
  if (auto* store = platform::SettingsStore::Current()) {
    store->SetInt("DemoPulses", store->GetInt("DemoPulses") + 1);
    store->Flush();
  }
}

void DemoCounter::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

engine::Routine DemoCounter::CountHalfSeconds() {
  for (;;) {
    co_await engine::WaitSeconds{0.5f};
    ++halfSeconds;
  }
}

}  // namespace app
