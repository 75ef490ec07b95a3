#pragma once
// Children in one row (horizontal) or one column (vertical, from the top), `spacing` apart. With
// childControlWidth/Height the group sizes the children too (their preferred sizes, plus a share of
// the space left over by flexible size); childForceExpand gives every child a share of that space.

#include "platform/engine/Behaviour.h"
#include "platform/ui/LayoutGroup.h"

namespace platform::ui {

class HorizontalOrVerticalLayoutGroup : public engine::Behaviour<HorizontalOrVerticalLayoutGroup, LayoutGroup> {
 public:
  static constexpr const char* kClassName = "HorizontalOrVerticalLayoutGroup";
  static void Register(engine::ClassBuilder<HorizontalOrVerticalLayoutGroup>& b);

  void SetLayout() override;
  engine::Vector2 PreferredSize() const override;

  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

 protected:
  bool isVertical = false;                   // set by the vertical group

 private:
  void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
  void Totals(int axis, float& min, float& preferred, float& flexible) const;
  void SetChildrenAlongAxis(int axis);
};

}  // namespace platform::ui
