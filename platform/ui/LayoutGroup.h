#pragma once
// The base of the layout groups: they place (and optionally size) the active children of their object
// inside its rectangle, less the padding, aligned by childAlignment. Children are tied to the top-left
// of the parent. The interface system lays groups out from the outermost inwards each frame; a group
// whose children do not change writes nothing.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/render/SlotList.h"
#include "platform/ui/TextAnchor.h"

#include <vector>

namespace platform::ui {

class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

class LayoutGroup : public engine::Behaviour<LayoutGroup> {
 public:
  static constexpr const char* kClassName = "LayoutGroup";
  static void Register(engine::ClassBuilder<LayoutGroup>& b);

  void OnEnable() override;
  void OnDisable() override;

  virtual void SetLayout() {}                          // places the children
  virtual engine::Vector2 PreferredSize() const;               // the size the children ask for, with padding

  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

 protected:
  // Active children with a rectangle that take part in the layout, in order; reuses `out`.
  void CollectChildren(std::vector<RectTransform*>& out) const;
  // Offset from the start edge (left, or top for axis 1) of content `required` long without padding.
  float StartOffset(int axis, float required) const;
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
  static void SetChildAlongAxis(RectTransform& child, int axis, float position);

  mutable std::vector<RectTransform*> children;        // scratch list, reused every frame

 private:
  template <class> friend class render::SlotList;
  friend class UISystem;
  render::ListSlot uiSlot;                                     // place in the interface system's list
};

}  // namespace platform::ui
