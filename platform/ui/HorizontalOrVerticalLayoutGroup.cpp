/*
 * Lines children up along one axis and fits each of them separately on the other. For each axis,
 * ChildSizes gives a child's minimum, preferred and flexible size, Totals combines them for the
 * whole group, and SetChildrenAlongAxis shares out the rectangle. The same code serves rows and
 * columns; isVertical decides which axis is which. Both public entry points collect the children
 * first, because the helpers read that shared list.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform::ui {

void HorizontalOrVerticalLayoutGroup::Register(engine::ClassBuilder<HorizontalOrVerticalLayoutGroup>& b) {
  b.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
  b.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
  b.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
  b.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
  b.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

// A child the group does not control reports its size delta as both minimum and preferred, so it
// is never squeezed. Forced expansion still gives it a flexible size of at least 1: it gets a
// larger slot, not a larger size.
void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (control) {
    min = LayoutElement::MinSizeOf(child, axis);
    preferred = LayoutElement::PreferredSizeOf(child, axis);
    flexible = LayoutElement::FlexibleSizeOf(child, axis);
  } else {
    min = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
    preferred = min;
    flexible = 0;
  }
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::Totals(int axis, float& totalMin, float& totalPreferred,
                                             float& totalFlexible) const {
  const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  // For a row this is true on axis 1, for a column on axis 0.
  const bool across = isVertical != (axis == 1);  // the axis the children are not lined up on
  totalMin = totalPreferred = pad;
  totalFlexible = 0;
  for (const RectTransform* child : children) {
    float min = 0, preferred = 0, flexible = 0;
    ChildSizes(*child, axis, min, preferred, flexible);
    if (across) {
      // Across the line the largest child decides; along it the sizes add up.
      totalMin = std::max(min + pad, totalMin);
      totalPreferred = std::max(preferred + pad, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a gap per child, one too many: three children of 50 with gaps of 10 come to
  // 180, then 170. An empty group has none to take back.
  if (!across && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
}

engine::Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  CollectChildren(children);
  float min = 0, x = 0, y = 0, flexible = 0;
  Totals(0, min, x, flexible);
  Totals(1, min, y, flexible);
  return {x, y};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  CollectChildren(children);
  // Widths are set before heights are asked for, so a height can follow from the new width.
  SetChildrenAlongAxis(0);
  SetChildrenAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  const auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const float size = axis == 0 ? rt->Width() : rt->Height();
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const float alignment = axis == 0 ? HorizontalAlignment(childAlignment) : VerticalAlignmentFromTop(childAlignment);
  const bool across = isVertical != (axis == 1);
  if (across) {
    const float inner = size - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    for (RectTransform* child : children) {
      float min = 0, preferred = 0, flexible = 0;
      ChildSizes(*child, axis, min, preferred, flexible);
      // A flexible child fills the inner space, another stops at its preferred size: with 200
      // inside, minimum 50 and preferred 120 it gets 120, or 200 if flexible. The minimum holds
      // even when it overflows, and the inner max keeps the bounds in the order std::clamp
      // requires.
      const float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
      const float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        const float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
        // The child keeps its size and is aligned in its slot: 50 wide in a slot of 200 at
        // alignment 0.5, it starts 75 further on.
        SetChildAlongAxis(*child, axis, start + (required - own) * alignment);
      }
    }
    return;
  }
  float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
  Totals(axis, totalMin, totalPreferred, totalFlexible);
  float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexibleShare = 0;
  const float surplus = size - totalPreferred;
  if (surplus > 0) {
    const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    // With no flexible child the block moves as a whole. Otherwise the surplus is split by weight:
    // 90 over flexible sizes 1 and 2 gives 30 and 60.
    if (totalFlexible == 0) position = StartOffset(axis, totalPreferred - pad);
    else flexibleShare = surplus / totalFlexible;
  }
  float minToPreferred = 0;
  // Says how far children grow from minimum to preferred: totals of 100 and 200 in a space of 150
  // give 0.5. Below the total minimum it is 0, so the children overflow rather than shrink
  // further. Equal totals would divide by zero.
  if (totalMin != totalPreferred) minToPreferred = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
  for (RectTransform* child : children) {
    float min = 0, preferred = 0, flexible = 0;
    ChildSizes(*child, axis, min, preferred, flexible);
    const float childSize = min + (preferred - min) * minToPreferred + flexible * flexibleShare;
    if (control) {
      SetChildAlongAxis(*child, axis, position, childSize);
    } else {
      const float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
      SetChildAlongAxis(*child, axis, position + (childSize - own) * alignment);
    }
    // Advances by the slot, not by the child's own size, so children that keep their size stay in
    // their slots.
    position += childSize + spacing;
  }
}

}  // namespace platform::ui
