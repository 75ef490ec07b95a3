#pragma once
// The base of every visible widget (images, raw images, texts): a colour, whether it takes presses,
// and the vertices it is drawn with. The renderer rebuilds a widget's vertices when MeshVersion()
// changes (setters change it; code that edits a public layout field calls SetVerticesDirty()).

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/render/SlotList.h"

#include <cstdint>

namespace platform::ui {

class Canvas;
class RectTransform;
class VertexHelper;

class Graphic : public engine::Behaviour<Graphic> {
 public:
  static constexpr const char* kClassName = "Graphic";
  static void Register(engine::ClassBuilder<Graphic>& b);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  engine::Color GetColor() const { return color; }
  void SetColor(engine::Color value);
  // A second colour multiplied in, owned by a button or slider showing its pressed or locked state.
  engine::Color Tint() const { return tint; }
  void SetTint(engine::Color value);
  // Colour, tint and the alpha of the canvas groups above, as drawn.
  engine::Color DrawnColor() const;

  RectTransform* GetRectTransform() const;
  Canvas* GetCanvas() const;                      // the root canvas above it, nullptr outside any
  bool ContainsScreenPoint(engine::Vector2 screen) const;

  // The vertices as drawn: PopulateMesh, then the live vertex modifiers of its object.
  void BuildMesh(VertexHelper& helper) const;
  virtual void PopulateMesh(VertexHelper& helper) const;  // a plain quad over its rectangle
  void ApplyVertexModifiers(VertexHelper& helper) const;
  void SetVerticesDirty() { ++meshVersion; }
  std::uint64_t MeshVersion() const { return meshVersion; }

  bool raycastTarget = true;                      // takes presses (and hides what is under it from them)

 private:
  template <class> friend class render::SlotList;
  friend class UISystem;
  engine::Color color = engine::Color::White();
  engine::Color tint = engine::Color::White();
  std::uint64_t meshVersion = 1;
  render::ListSlot uiSlot;                                // place in the interface system's list
};

}  // namespace platform::ui
