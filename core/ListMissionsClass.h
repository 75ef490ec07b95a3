#pragma once
// One kind of mission item: its icon (in the dialog and the run panel) and the model placed inside
// a mission item on the road.

namespace engine {
class Object;
class Sprite;
}  // namespace engine

class ListMissionsClass {
 public:
  ListMissionsClass() = default;
  ListMissionsClass(engine::Sprite* iconInput, engine::Object* modelInput) : icon(iconInput), model(modelInput) {}

  engine::Sprite* icon = nullptr;
  engine::Object* model = nullptr;
};
