#pragma once
// A sprite (or a plain colour without one) over the widget's rectangle. A filled image shows part of
// itself: a bar growing horizontally or vertically, or a pie slice growing around a centre (radial 90
// around a corner, 180 around an edge's middle, 360 around the centre), by fillAmount 0..1.

#include "platform/engine/Behaviour.h"
#include "platform/render/Color32.h"
#include "platform/render/Rect.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace platform::render {
class Sprite;
}  // namespace platform::render

namespace platform::ui {
enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public engine::Behaviour<Image, Graphic> {
 public:
  static constexpr const char* kClassName = "Image";
  static void Register(engine::ClassBuilder<Image>& b);

  const std::shared_ptr<render::Sprite>& GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<render::Sprite> value);
  ImageType GetType() const { return type; }
  void SetType(ImageType value);
  FillMethod GetFillMethod() const { return fillMethod; }
  void SetFillMethod(FillMethod value);
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value);     // clamped to 0..1; not a number counts as 0
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial 90: 0 bottom-left, 1 top-left,
  // 2 top-right, 3 bottom-right. Radial 180 and 360: 0 bottom, 1 left, 2 top, 3 right.
  int FillOrigin() const { return fillOrigin; }
  void SetFillOrigin(int value);
  bool FillClockwise() const { return fillClockwise; }
  void SetFillClockwise(bool value);

  // Sliced images keep their sprite's borders unstretched (nine quads); tiled ones are drawn stretched.
  void PopulateMesh(VertexHelper& helper) const override;

  bool preserveAspect = false;        // plain and bar-filled images keep the sprite's proportions, centred

 private:
  void PopulateRadial(VertexHelper& helper) const;
  void PopulateSliced(VertexHelper& helper, const render::Rect& r, const render::Rect& uv, render::Color32 c) const;

  std::shared_ptr<render::Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
};
}  // namespace platform::ui

