#pragma once
// A texture (an avatar, the opponent's live picture) or a render target over the widget's rectangle,
// showing the part of it given by uvRect.

#include "platform/engine/Behaviour.h"
#include "platform/render/Rect.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace platform::render {
class RenderTexture;
class Texture2D;
}  // namespace platform::render

namespace platform::ui {
class RawImage : public engine::Behaviour<RawImage, Graphic> {
 public:
  static constexpr const char* kClassName = "RawImage";

  const std::shared_ptr<render::Texture2D>& GetTexture() const { return texture; }
  void SetTexture(std::shared_ptr<render::Texture2D> value);
  const std::shared_ptr<render::RenderTexture>& GetRenderTexture() const { return renderTexture; }
  void SetRenderTexture(std::shared_ptr<render::RenderTexture> value);   // shown instead of the texture when set
  render::Rect UvRect() const { return uvRect; }
  void SetUvRect(render::Rect value);

  void PopulateMesh(VertexHelper& helper) const override;

 private:
  std::shared_ptr<render::Texture2D> texture;
  std::shared_ptr<render::RenderTexture> renderTexture;
  render::Rect uvRect{0, 0, 1, 1};
};
}  // namespace platform::ui

