#pragma once
// The root of an interface drawn over the screen. It places its object over the whole screen and scales
// it from the reference screen (480 x 800): a canvas unit is one reference pixel, so a layout made for
// the reference screen fills a larger one. With matchWidthOrHeight 0 the scale follows the width, with
// 1 the height, in between a blend of the two (in log space, so that 0.5 is the geometric mean).
// Canvases with a higher sortingOrder draw on top (and take presses first); nested canvases are parts
// of the canvas above them.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/render/SlotList.h"

namespace platform::ui {

class Canvas : public engine::Behaviour<Canvas> {
 public:
  static constexpr const char* kClassName = "Canvas";
  static void Register(engine::ClassBuilder<Canvas>& b);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  float ScaleFactor() const { return appliedScale; }               // screen pixels per canvas unit
  float ComputeScaleFactor(int screenWidth, int screenHeight) const;
  // Places the canvas over a screen of that size (the interface system does it every frame; a change
  // of screen size or of the settings below takes effect then).
  void ApplyScreenSize(int screenWidth, int screenHeight);
  bool IsRootCanvas() const;                                       // no canvas above it
  Canvas* RootCanvas();

  int sortingOrder = 0;
  bool scaleWithScreenSize = true;                                 // false: constantScaleFactor
  engine::Vector2 referenceResolution{480, 800};
  float matchWidthOrHeight = 0;                                    // 0 width .. 1 height
  float constantScaleFactor = 1;

 private:
  template <class> friend class render::SlotList;
  friend class UISystem;
  int appliedWidth = -1;              // screen size it was placed for
  int appliedHeight = -1;
  float appliedScale = 1;
  render::ListSlot uiSlot;                    // place in the interface system's list
};

}  // namespace platform::ui
