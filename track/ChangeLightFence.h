#pragma once
// A road-side signal light: its lamp's material changes red -> green (-> yellow) -> red, each phase
// lasting a random time. The lamp's own material is taken to show red when the light starts.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"

#include <memory>

namespace platform::render {
class Material;
class MeshRenderer;
}  // namespace platform::render

namespace track {
class ChangeLightFence : public platform::engine::Behaviour<ChangeLightFence> {
 public:
  static constexpr const char* kClassName = "ChangeLightFence";
  static void Register(platform::engine::ClassBuilder<ChangeLightFence>& b);

  void Start() override;

  void UpdateNewLight();  // the next colour, then the next change is scheduled

  std::shared_ptr<platform::render::Material> lightRed;     // none: the lamp's own material at start
  std::shared_ptr<platform::render::Material> lightGreen;
  std::shared_ptr<platform::render::Material> lightYellow;  // optional: without it the light skips yellow
  platform::engine::Vector2 timeChange{5, 10};              // delay range between two changes, seconds
  bool lightRedNow = true;                        // shows red
  bool lightYellowNow = false;                    // yellow shown since the last green
  platform::render::MeshRenderer* myMesh = nullptr;         // this object's renderer, taken at start

 private:
  void Show(const std::shared_ptr<platform::render::Material>& material);
  void ScheduleNext();
};
}  // namespace track
