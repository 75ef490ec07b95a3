/*
 * Holds what widgets share: colour, tint, their place in the interface system's list and the
 * building of their vertices. Changing the colour or tint raises a version number instead of
 * rebuilding anything; the vertices are made when BuildMesh is called. It lets PopulateMesh, which
 * a widget can override, write the shape, then hands the result to the vertex modifiers.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/VertexHelper.h"
#include "platform/ui/VertexModifier.h"

namespace platform::ui {

void Graphic::Register(engine::ClassBuilder<Graphic>& b) {
  b.Field("color", &Graphic::color);
  b.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() { RectTransform::Ensure(GetObject()); }

void Graphic::OnEnable() {
  GetObject().GetEngine().GetSystem<UISystem>().AddGraphic(this);
  SetVerticesDirty();
}

void Graphic::OnDisable() { GetObject().GetEngine().GetSystem<UISystem>().RemoveGraphic(this); }

void Graphic::SetColor(engine::Color value) {
  // An equal colour leaves the version alone, so setting the same value every frame causes no
  // rebuild.
  if (value == color) return;
  color = value;
  SetVerticesDirty();
}

void Graphic::SetTint(engine::Color value) {
  if (value == tint) return;
  tint = value;
  SetVerticesDirty();
}

engine::Color Graphic::DrawnColor() const {
  // Group alpha is looked up at each call, not stored: colour alpha 1, tint alpha 0.5 and a group
  // at 0.5 give 0.25.
  const float alpha = CanvasGroup::AlphaAt(GetObject());
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

// The walk starts at the widget's own object and goes on past the first canvas, so the topmost one
// is returned.
Canvas* Graphic::GetCanvas() const {
  Canvas* root = nullptr;
  for (const engine::Object* o = &GetObject(); o; o = o->Parent()) {
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  }
  return root;
}

bool Graphic::ContainsScreenPoint(engine::Vector2 screen) const {
  const RectTransform* rt = GetRectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

void Graphic::BuildMesh(VertexHelper& helper) const {
  // Clearing first lets a helper be used again for another widget. The modifiers must come last,
  // since they work on finished vertices.
  helper.Clear();
  PopulateMesh(helper);
  ApplyVertexModifiers(helper);
}

void Graphic::PopulateMesh(VertexHelper& helper) const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const render::Rect r = rt->GetRect();
  const render::Color32 c = render::Color32::FromColor(DrawnColor());
  helper.AddQuad({{r.XMin(), r.YMin(), 0}, c, {0, 0}}, {{r.XMin(), r.YMax(), 0}, c, {0, 1}},
                 {{r.XMax(), r.YMax(), 0}, c, {1, 1}}, {{r.XMax(), r.YMin(), 0}, c, {1, 0}});
}

void Graphic::ApplyVertexModifiers(VertexHelper& helper) const {
  const engine::Object& o = GetObject();
  // Modifiers run in component order, each one receiving what the previous one left.
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    engine::Component* c = o.ComponentAt(i);
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* modifier = dynamic_cast<VertexModifier*>(c)) modifier->ModifyMesh(helper);
  }
}

}  // namespace platform::ui
