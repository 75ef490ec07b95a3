/*
 * Answers what a layout should assume about a child's size, so that groups need not know which
 * components the child carries. Each query looks the components up afresh and falls back step by
 * step from the element's value to a default. A disabled or inactive element or group counts as
 * absent.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform::ui {
namespace {
const LayoutElement* LiveElement(const engine::Object& o) {
  const auto* e = o.GetComponent<LayoutElement>();
  return e && e->IsActiveAndEnabled() ? e : nullptr;
}
const LayoutGroup* LiveGroup(const engine::Object& o) {
  const auto* g = o.GetComponent<LayoutGroup>();
  return g && g->IsActiveAndEnabled() ? g : nullptr;
}
}  // namespace

void LayoutElement::Register(engine::ClassBuilder<LayoutElement>& b) {
  b.Field("ignoreLayout", &LayoutElement::ignoreLayout);
  b.Field("minWidth", &LayoutElement::minWidth);
  b.Field("minHeight", &LayoutElement::minHeight);
  b.Field("preferredWidth", &LayoutElement::preferredWidth);
  b.Field("preferredHeight", &LayoutElement::preferredHeight);
  b.Field("flexibleWidth", &LayoutElement::flexibleWidth);
  b.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

float LayoutElement::MinSizeOf(const RectTransform& rt, int axis) {
  if (const LayoutElement* e = LiveElement(rt.GetObject())) {
    const float v = axis == 0 ? e->minWidth : e->minHeight;
    // Zero is a real setting; only a negative value means unset.
    if (v >= 0) return v;
  }
  return 0;
}

float LayoutElement::PreferredSizeOf(const RectTransform& rt, int axis) {
  float preferred = -1;
  if (const LayoutElement* e = LiveElement(rt.GetObject())) preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
  if (preferred < 0) {
    // Reached when there is no live element or its preferred size is negative; a nested group then
    // answers for its own content.
    if (const LayoutGroup* g = LiveGroup(rt.GetObject())) {
      const engine::Vector2 size = g->PreferredSize();
      preferred = axis == 0 ? size.x : size.y;
    } else {
      preferred = axis == 0 ? rt.Width() : rt.Height();
    }
  }
  // The minimum wins over a smaller preferred size: preferred 40 with minimum 60 gives 60.
  return std::max(preferred, MinSizeOf(rt, axis));
}

float LayoutElement::FlexibleSizeOf(const RectTransform& rt, int axis) {
  if (const LayoutElement* e = LiveElement(rt.GetObject())) {
    const float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  // Without a set value the child takes no share of left-over space.
  return 0;
}

bool LayoutElement::IgnoresLayout(const engine::Object& object) {
  const LayoutElement* e = LiveElement(object);
  return e && e->ignoreLayout;
}

}  // namespace platform::ui
