#pragma once
// A component that changes a widget's vertices each time they are built (a label's colour gradient).
// A class derives from its Behaviour and from this interface; every live modifier on the widget's own
// object is applied, in component order:
//
//   class Fade : public engine::Behaviour<Fade>, public engine::VertexModifier {
//     void ModifyMesh(engine::VertexHelper& helper) override;   // recolours the vertices
//   };

namespace platform::ui {

class VertexHelper;

class VertexModifier {
 public:
  virtual ~VertexModifier() = default;
  virtual void ModifyMesh(VertexHelper& helper) = 0;
};

}  // namespace platform::ui
