/*
 * Computes a widget's rectangle from its parent's size, its anchors, pivot and sizeDelta, and
 * converts between screen and local coordinates. Only the object's local position is stored; the
 * anchored position is derived from it and a reference point in the parent. Any change of anchors,
 * pivot or size moves such reference points, so the setters save the anchored positions in the
 * subtree, apply the change and then write the positions back.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void RectTransform::Register(engine::ClassBuilder<RectTransform>& b) {
  b.Field("anchorMin", &RectTransform::anchorMin);
  b.Field("anchorMax", &RectTransform::anchorMax);
  b.Field("pivot", &RectTransform::pivot);
  b.Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::Ensure(engine::Object& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return existing;
  return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRectTransform() const {
  engine::Object* parent = GetObject().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// Recurses up the parents on each call, as nothing is cached; a parent without a RectTransform
// counts as size zero.
render::Rect RectTransform::GetRect() const {
  const RectTransform* parent = ParentRectTransform();
  const engine::Vector2 parentSize = parent ? parent->GetRect().Size() : engine::Vector2{};
  // The anchors' share of the parent plus sizeDelta: a parent 400 wide, anchors 0.25 to 0.75 and
  // sizeDelta 20 give 220.
  const engine::Vector2 size{parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                     parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  // The local origin lies at the pivot, so a width of 220 with pivot 0.5 starts at x = -110.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

engine::Vector2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRectTransform();
  if (!parent) return {};
  const render::Rect p = parent->GetRect();
  // The point between the anchors at the pivot's fraction. With anchors 0.25 and 0.75 and pivot
  // 0.5 it is 0.5, the middle of the parent.
  const engine::Vector2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
  return {p.x + p.width * a.x, p.y + p.height * a.y};
}

engine::Vector2 RectTransform::AnchoredPosition() const {
  const engine::Vector3 local = GetObject().LocalPosition();
  const engine::Vector2 ref = AnchorReference();
  return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(engine::Vector2 value) {
  const engine::Vector2 ref = AnchorReference();
  const engine::Vector3 current = GetObject().LocalPosition();
  const engine::Vector3 wanted{ref.x + value.x, ref.y + value.y, current.z};
  if (!(wanted == current)) GetObject().SetLocalPosition(wanted);  // unchanged placements keep their version
}

void RectTransform::SaveChildPositions() {
  const engine::Object& o = GetObject();
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    // A child without a RectTransform ends the walk there, and RestoreChildPositions skips the
    // same ones.
    if (auto* child = o.Child(i)->GetComponent<RectTransform>()) {
      child->savedAnchoredPosition = child->AnchoredPosition();
      child->SaveChildPositions();
    }
  }
}

void RectTransform::RestoreChildPositions() {
  const engine::Object& o = GetObject();
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    if (auto* child = o.Child(i)->GetComponent<RectTransform>()) {
      child->SetAnchoredPosition(child->savedAnchoredPosition);
      child->RestoreChildPositions();
    }
  }
}

// Reads the positions before `change` runs, because afterwards the same local position would give
// another anchored position. The widget's own position goes back first, then those below it.
template <class F>
void RectTransform::ChangeKeepingPositions(F change) {
  const engine::Vector2 own = AnchoredPosition();
  SaveChildPositions();
  change();
  SetAnchoredPosition(own);
  RestoreChildPositions();
}

void RectTransform::SetAnchorMin(engine::Vector2 value) { SetAnchors(value, anchorMax); }
void RectTransform::SetAnchorMax(engine::Vector2 value) { SetAnchors(anchorMin, value); }

void RectTransform::SetAnchors(engine::Vector2 min, engine::Vector2 max) {
  if (min == anchorMin && max == anchorMax) return;
  ChangeKeepingPositions([&] {
    anchorMin = min;
    anchorMax = max;
  });
}

void RectTransform::SetPivot(engine::Vector2 value) {
  if (value == pivot) return;
  ChangeKeepingPositions([&] { pivot = value; });
}

void RectTransform::SetSizeDelta(engine::Vector2 value) {
  if (value == sizeDelta) return;
  ChangeKeepingPositions([&] { sizeDelta = value; });
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const RectTransform* parent = ParentRectTransform();
  const engine::Vector2 parentSize = parent ? parent->GetRect().Size() : engine::Vector2{};
  engine::Vector2 delta = sizeDelta;
  // Solves GetRect's formula for sizeDelta: for size 300 with a parent 400 wide and anchors 0.25
  // to 0.75, it is 300 - 200 = 100.
  if (axis == 0) delta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
  else delta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(int edge, float inset, float size) {
  // Edges are 0 left, 1 right, 2 bottom and 3 top.
  const int axis = edge >= 2 ? 1 : 0;
  const bool fromEnd = edge == 1 || edge == 3;  // right or top
  const float anchor = fromEnd ? 1.0f : 0.0f;
  engine::Vector2 min = anchorMin, max = anchorMax;
  (axis == 0 ? min.x : min.y) = anchor;
  (axis == 0 ? max.x : max.y) = anchor;
  // Both anchors meet on this axis, so the parent adds nothing and sizeDelta is the size itself.
  engine::Vector2 delta = sizeDelta;
  (axis == 0 ? delta.x : delta.y) = size;
  engine::Vector2 position = AnchoredPosition();
  // The anchored position is that of the pivot: inset 10, size 100 and pivot 0.5 give 60 from the
  // left edge, or -60 from the right. The other axis keeps its value.
  const float p = axis == 0 ? pivot.x : pivot.y;
  (axis == 0 ? position.x : position.y) = fromEnd ? -inset - size * (1 - p) : inset + size * p;
  // Layout groups call this every frame: a child already in place costs no walk of its subtree.
  if (min == anchorMin && max == anchorMax && delta == sizeDelta && position == AnchoredPosition()) return;
  // Must come before the fields change, since the saved positions are measured against the old
  // rectangle.
  SaveChildPositions();
  anchorMin = min;
  anchorMax = max;
  sizeDelta = delta;
  SetAnchoredPosition(position);
  RestoreChildPositions();
}

std::array<engine::Vector2, 4> RectTransform::ScreenCorners() const {
  const render::Rect r = GetRect();
  const engine::Object& o = GetObject();
  const engine::Vector3 corners[4] = {{r.XMin(), r.YMin(), 0}, {r.XMin(), r.YMax(), 0}, {r.XMax(), r.YMax(), 0},
                              {r.XMax(), r.YMin(), 0}};
  std::array<engine::Vector2, 4> out;
  for (int i = 0; i < 4; ++i) {
    const engine::Vector3 w = o.TransformPoint(corners[i]);
    out[i] = {w.x, w.y};
  }
  return out;
}

render::Rect RectTransform::ScreenRect() const {
  const auto c = ScreenCorners();
  // Takes the extremes of all four corners, so a rotated widget gets its enclosing upright box.
  engine::Vector2 min = c[0], max = c[0];
  for (const engine::Vector2& p : c) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return render::Rect::MinMax(min, max);
}

bool RectTransform::ScreenPointToLocal(engine::Vector2 screen, engine::Vector2& local) const {
  const engine::Object& o = GetObject();
  const engine::Vector3 scale = o.LossyScale();
  // A scale near zero has no usable inverse, so the conversion fails and ContainsScreenPoint
  // reports false.
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
  // Uses the object's own depth, as a screen point has none.
  const engine::Vector3 p = o.InverseTransformPoint({screen.x, screen.y, o.Position().z});
  local = {p.x, p.y};
  return std::isfinite(p.x) && std::isfinite(p.y);
}

bool RectTransform::ContainsScreenPoint(engine::Vector2 screen) const {
  engine::Vector2 local;
  return ScreenPointToLocal(screen, local) && GetRect().Contains(local);
}

}  // namespace platform::ui
