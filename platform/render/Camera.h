#pragma once
// A camera on its object: it looks along the object's forward axis (+z) with the object's up.
// It draws the layers in its culling mask, after cameras of lower depth, into the screen or into
// its target texture. Screen points are pixels with the origin at the bottom-left.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Vector3.h"
#include "platform/render/Rect.h"
#include "platform/render/SlotList.h"

#include <memory>

namespace platform::render {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct ScreenRay {
  engine::Vector3 origin;      // on the near plane
  engine::Vector3 direction;   // unit length
};

class Camera : public engine::Behaviour<Camera> {
 public:
  static constexpr const char* kClassName = "Camera";
  static void Register(engine::ClassBuilder<Camera>& b);

  void OnEnable() override;
  void OnDisable() override;

  // The drawn area: the target texture's size, or the screen's, times the viewport rectangle.
  Rect PixelRect() const;
  float Aspect() const;
  // x, y in screen pixels; z the distance in front of the camera (negative behind it).
  engine::Vector3 WorldToScreenPoint(engine::Vector3 world) const;
  // x, y in 0..1 over the drawn area; z as above.
  engine::Vector3 WorldToViewportPoint(engine::Vector3 world) const;
  ScreenRay ScreenPointToRay(engine::Vector2 screen) const;
  bool IsLayerDrawn(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

  const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { targetTexture = std::move(target); }

  float fieldOfView = 60;                        // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;                    // half the height of the view, orthographic cameras
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  engine::Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
  std::uint32_t cullingMask = engine::Layers::kEverything;
  float depth = 0;                               // lower depths draw first
  Rect viewport{0, 0, 1, 1};                     // normalised part of the target that it draws

 private:
  template <class> friend class SlotList;
  friend class RenderRegistry;
  std::shared_ptr<RenderTexture> targetTexture;  // none: the screen
  ListSlot registrySlot;                         // place in the render registry
};

}  // namespace platform::render
