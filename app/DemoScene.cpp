/*
 * Builds a root object carrying the counter, with eight blades in a ring around it.
 */
#include "app/DemoScene.h"

#include "app/DemoCounter.h"
#include "platform/engine/Engine.h"

namespace app {

void RegisterDemoScene(platform::engine::Engine& engine) {
  engine.RegisterScene("Demo", [](platform::engine::Engine& e) {
    platform::engine::Object* root = e.CreateObject("DemoRoot");
    root->AddComponent<DemoCounter>();
    for (int i = 0; i < 8; ++i) {
      platform::engine::Object* blade = e.CreateObject("Blade" + std::to_string(i), root);
      blade->SetLocalEulerAngles({0, 45.0f * static_cast<float>(i), 0});
      // Turns the offset by the blade's own angle: i = 2 gives 90 degrees, still 2 units from the
      // root.
      blade->SetLocalPosition(blade->LocalRotation() * platform::engine::Vector3{0, 0, 2});
    }
  });
}

}  // namespace app
