#pragma once
// A texture (an avatar, the opponent's live picture) or a render target over the widget's rectangle,
// showing the part of it given by uvRect.

#include "platform/engine/Behaviour.h"
#include "platform/render/Rect.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace engine {

class RenderTexture;
class Texture2D;

class RawImage : public Behaviour<RawImage, Graphic> {
 public:
  static constexpr const char* kClassName = "RawImage";

  const std::shared_ptr<Texture2D>& GetTexture() const { return texture; }
  void SetTexture(std::shared_ptr<Texture2D> value);
  const std::shared_ptr<RenderTexture>& GetRenderTexture() const { return renderTexture; }
  void SetRenderTexture(std::shared_ptr<RenderTexture> value);   // shown instead of the texture when set
  Rect UvRect() const { return uvRect; }
  void SetUvRect(Rect value);

  void PopulateMesh(VertexHelper& helper) const override;

 private:
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<RenderTexture> renderTexture;
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
