#pragma once
// One kind of mission item: its icon (in the dialog and the run panel) and the model placed inside
// a mission item on the road.

namespace platform::engine {
class Object;
}  // namespace platform::engine
namespace platform::render {
class Sprite;
}  // namespace platform::render

namespace core {
class ListMissionsClass {
 public:
  ListMissionsClass() = default;
  ListMissionsClass(platform::render::Sprite* iconInput, platform::engine::Object* modelInput) : icon(iconInput), model(modelInput) {}

  platform::render::Sprite* icon = nullptr;
  platform::engine::Object* model = nullptr;
};
}  // namespace core
