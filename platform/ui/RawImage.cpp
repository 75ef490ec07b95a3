/*
 * Draws one quad over the widget's rectangle, textured with the part chosen by uvRect. The setters
 * store a value and mark the vertices dirty, but only when it differs from the current one.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VertexHelper.h"

namespace platform::ui {

void RawImage::SetTexture(std::shared_ptr<render::Texture2D> value) {
  // Compares pointers, not pixels: setting the same texture object again marks nothing dirty.
  if (value == texture) return;
  texture = std::move(value);
  SetVerticesDirty();
}

void RawImage::SetRenderTexture(std::shared_ptr<render::RenderTexture> value) {
  if (value == renderTexture) return;
  renderTexture = std::move(value);
  SetVerticesDirty();
}

void RawImage::SetUvRect(render::Rect value) {
  if (value == uvRect) return;
  uvRect = value;
  SetVerticesDirty();
}

void RawImage::PopulateMesh(VertexHelper& helper) const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const render::Rect r = rt->GetRect();
  const render::Color32 c = render::Color32::FromColor(DrawnColor());
  const render::Rect u = uvRect;
  // Corners run bottom-left, top-left, top-right, bottom-right, each paired with the matching
  // corner of uvRect.
  helper.AddQuad({{r.XMin(), r.YMin(), 0}, c, {u.XMin(), u.YMin()}}, {{r.XMin(), r.YMax(), 0}, c, {u.XMin(), u.YMax()}},
                 {{r.XMax(), r.YMax(), 0}, c, {u.XMax(), u.YMax()}}, {{r.XMax(), r.YMin(), 0}, c, {u.XMax(), u.YMin()}});
}

}  // namespace platform::ui
