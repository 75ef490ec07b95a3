#pragma once
// A colour gradient over an interface widget: each vertex takes the blend of EndColor (bottom or
// left) and StartColor (top or right) by where it lies between the widget's lowest and highest vertex.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/ui/VertexModifier.h"

namespace scenery {
class Gradient : public platform::engine::Behaviour<Gradient>, public platform::ui::VertexModifier {
 public:
  static constexpr const char* kClassName = "Gradient";
  static void Register(platform::engine::ClassBuilder<Gradient>& b);

  enum class Type { Vertical = 0, Horizontal = 1 };

  void OnEnable() override;
  void OnDisable() override;

  void ModifyMesh(platform::ui::VertexHelper& helper) override;
  void SetEndColor(platform::engine::Color value);  // and has the widget built again with it

  Type GradientType = Type::Vertical;             // axis of the gradient
  float Offset = 0;                               // shift of the blend factor
  // The two colours are blended as the 8-bit vertex colours they become.
  platform::engine::Color StartColor = platform::engine::Color::White();   // at the top (vertical) or right (horizontal)
  platform::engine::Color EndColor = platform::engine::Color::Black();     // at the bottom or left

 private:
  void MarkWidgetDirty();  // the widget's vertices are built again with (or without) the gradient
};
}  // namespace scenery
