/*
 * Shared groundwork for layout groups: being enabled puts a group on UISystem's list and being
 * disabled takes it off. The protected helpers gather the children that take part, work out where
 * the content starts and place a child along one axis.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/engine/Engine.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform::ui {

void LayoutGroup::Register(engine::ClassBuilder<LayoutGroup>& b) { b.Field("childAlignment", &LayoutGroup::childAlignment); }

void LayoutGroup::OnEnable() { GetObject().GetEngine().GetSystem<UISystem>().AddLayoutGroup(this); }

void LayoutGroup::OnDisable() { GetObject().GetEngine().GetSystem<UISystem>().RemoveLayoutGroup(this); }

// The base has no content of its own to measure, so it reports its current rectangle, or zero
// without one.
engine::Vector2 LayoutGroup::PreferredSize() const {
  const auto* rt = GetComponent<RectTransform>();
  return rt ? rt->GetRect().Size() : engine::Vector2{};
}

void LayoutGroup::CollectChildren(std::vector<RectTransform*>& out) const {
  out.clear();
  const engine::Object& o = GetObject();
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    engine::Object* child = o.Child(i);
    if (!child->ActiveInHierarchy() || child->IsDestroyed() || LayoutElement::IgnoresLayout(*child)) continue;
    if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
  }
}

float LayoutGroup::StartOffset(int axis, float required) const {
  const auto* rt = GetComponent<RectTransform>();
  const float available = rt ? (axis == 0 ? rt->Width() : rt->Height()) : 0;
  const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  // Space left after content and padding. With 200 available, 10 of padding on both sides and 100
  // required it is 80, so an alignment of 0.5 starts at 10 + 40 = 50. Content that is too long
  // makes it negative.
  const float surplus = available - (required + pad);
  const float alignment = axis == 0 ? HorizontalAlignment(childAlignment) : VerticalAlignmentFromTop(childAlignment);
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  // Edge 0 is the left and 3 the top, so positions grow rightwards and downwards.
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? 0 : 3, position, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
  SetChildAlongAxis(child, axis, position, axis == 0 ? child.SizeDelta().x : child.SizeDelta().y);
}

}  // namespace platform::ui
