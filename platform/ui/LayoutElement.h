#pragma once
// Sizes a child asks of its layout group: minimum, preferred and flexible (share of the left-over
// space) per axis; -1 leaves a value to the child's own rectangle or layout group. ignoreLayout takes
// the child out of its parent's layout.

#include "platform/engine/Behaviour.h"

namespace platform::ui {

class RectTransform;

class LayoutElement : public engine::Behaviour<LayoutElement> {
 public:
  static constexpr const char* kClassName = "LayoutElement";
  static void Register(engine::ClassBuilder<LayoutElement>& b);

  // What a layout sees of a child on an axis (0 = x, 1 = y): the element's value when set, else its
  // layout group's (preferred), else its current size (preferred) and 0 (minimum, flexible).
  static float MinSizeOf(const RectTransform& rt, int axis);
  static float PreferredSizeOf(const RectTransform& rt, int axis);
  static float FlexibleSizeOf(const RectTransform& rt, int axis);
  static bool IgnoresLayout(const engine::Object& object);

  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
};

}  // namespace platform::ui
