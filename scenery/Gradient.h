#pragma once
// A colour gradient over an interface widget: each vertex takes the blend of EndColor (bottom or
// left) and StartColor (top or right) by where it lies between the widget's lowest and highest vertex.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/ui/VertexModifier.h"

class Gradient : public engine::Behaviour<Gradient>, public engine::VertexModifier {
 public:
  static constexpr const char* kClassName = "Gradient";
  static void Register(engine::ClassBuilder<Gradient>& b);

  enum class Type { Vertical = 0, Horizontal = 1 };

  void OnEnable() override;
  void OnDisable() override;

  void ModifyMesh(engine::VertexHelper& helper) override;
  void SetEndColor(engine::Color value);  // and has the widget built again with it

  Type GradientType = Type::Vertical;             // axis of the gradient
  float Offset = 0;                               // shift of the blend factor
  // The two colours are blended as the 8-bit vertex colours they become.
  engine::Color StartColor = engine::Color::White();   // at the top (vertical) or right (horizontal)
  engine::Color EndColor = engine::Color::Black();     // at the bottom or left

 private:
  void MarkWidgetDirty();  // the widget's vertices are built again with (or without) the gradient
};
