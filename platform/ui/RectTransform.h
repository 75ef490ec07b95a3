#pragma once
// The rectangle of an interface object. Its place is the object's own transform: a canvas puts its
// object over the screen (one world unit = one screen pixel, scaled by the canvas), and a widget's
// local position is its pivot's place relative to its parent's pivot. The anchors tie the rectangle to
// a part of the parent's rectangle:
//   size           = parent size x (anchorMax - anchorMin) + sizeDelta
//   local position = parent rect min + parent size x lerp(anchorMin, anchorMax, pivot) + anchoredPosition
// Changing anchors, pivot or size keeps the anchored positions of the object and of its descendants,
// so children tied to an edge follow it. Animating the object's scale or rotation scales or turns the
// rectangle on screen; presses are tested in the rectangle's own space.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/render/Rect.h"

#include <array>

namespace platform::ui {

class RectTransform : public engine::Behaviour<RectTransform> {
 public:
  static constexpr const char* kClassName = "RectTransform";
  static void Register(engine::ClassBuilder<RectTransform>& b);
  static RectTransform* Ensure(engine::Object& object);          // the object's rectangle, added when missing

  engine::Vector2 AnchorMin() const { return anchorMin; }
  engine::Vector2 AnchorMax() const { return anchorMax; }
  engine::Vector2 Pivot() const { return pivot; }
  engine::Vector2 SizeDelta() const { return sizeDelta; }
  void SetAnchorMin(engine::Vector2 value);
  void SetAnchorMax(engine::Vector2 value);
  void SetAnchors(engine::Vector2 min, engine::Vector2 max);
  void SetPivot(engine::Vector2 value);
  void SetSizeDelta(engine::Vector2 value);
  // Makes the size on one axis (0 = x, 1 = y) `size`, whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Ties the rectangle to one edge of the parent (0 left, 1 right, 2 bottom, 3 top) at `inset` from it.
  void SetInsetAndSizeFromParentEdge(int edge, float inset, float size);

  engine::Vector2 AnchoredPosition() const;                       // from the object's local position
  void SetAnchoredPosition(engine::Vector2 value);                // moves the object; its local z is kept

  render::Rect GetRect() const;                                   // in its own space, relative to the pivot
  float Width() const { return GetRect().width; }
  float Height() const { return GetRect().height; }
  RectTransform* ParentRectTransform() const;

  // On screen (pixels, origin bottom-left): bottom-left, top-left, top-right, bottom-right.
  std::array<engine::Vector2, 4> ScreenCorners() const;
  render::Rect ScreenRect() const;                                // the bounding box of the corners
  // The screen point in the rectangle's own space; false when the object is squashed flat (scale 0).
  bool ScreenPointToLocal(engine::Vector2 screen, engine::Vector2& local) const;
  bool ContainsScreenPoint(engine::Vector2 screen) const;

 private:
  engine::Vector2 AnchorReference() const;                        // where the anchored position is measured from
  void SaveChildPositions();
  void RestoreChildPositions();
  template <class F> void ChangeKeepingPositions(F change);

  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 sizeDelta{100, 100};
  engine::Vector2 savedAnchoredPosition;                          // kept across a change of the parent's rectangle
};

}  // namespace platform::ui
