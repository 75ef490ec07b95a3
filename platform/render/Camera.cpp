/*
 * Maps between world points and the pixels a camera draws to. PixelRect is the base: Aspect
 * derives from it, and the point and ray methods use both, so a change of target, screen size or
 * viewport shows in the next call. WorldToScreenPoint goes through WorldToViewportPoint, and
 * ScreenPointToRay runs the same projection backwards. Enabling and disabling the component enters
 * it in the render registry and takes it out.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace platform::render {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kMinDepth = 1e-6f;  // points on the camera plane would divide by zero
}  // namespace

void Camera::Register(engine::ClassBuilder<Camera>& b) {
  b.Field("fieldOfView", &Camera::fieldOfView);
  b.Field("nearClipPlane", &Camera::nearClipPlane);
  b.Field("farClipPlane", &Camera::farClipPlane);
  b.Field("orthographic", &Camera::orthographic);
  b.Field("orthographicSize", &Camera::orthographicSize);
  b.Field("backgroundColor", &Camera::backgroundColor);
  b.Field("cullingMask", &Camera::cullingMask);
  b.Field("depth", &Camera::depth);
}

void Camera::OnEnable() { GetObject().GetEngine().GetSystem<RenderRegistry>().AddCamera(this); }

void Camera::OnDisable() { GetObject().GetEngine().GetSystem<RenderRegistry>().RemoveCamera(this); }

Rect Camera::PixelRect() const {
  float w = 0, h = 0;
  if (targetTexture) {
    w = static_cast<float>(targetTexture->Width());
    h = static_cast<float>(targetTexture->Height());
  } else {
    const engine::Input& input = GetObject().GetEngine().GetInput();
    w = static_cast<float>(input.ScreenWidth());
    h = static_cast<float>(input.ScreenHeight());
  }
  // The far edges are clamped to no less than the near ones, so the size can't be negative. Edges
  // -0.25 and 0.5 on a target 800 wide give pixels 0 to 400.
  const float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
  const float x1 = std::clamp(viewport.XMax(), x0, 1.0f), y1 = std::clamp(viewport.YMax(), y0, 1.0f);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::Aspect() const {
  const Rect r = PixelRect();
  // An area without height counts as square, which avoids a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

engine::Vector3 Camera::WorldToViewportPoint(engine::Vector3 world) const {
  const engine::Object& o = GetObject();
  const engine::Vector3 local = o.Rotation().Inverse() * (world - o.Position());
  const float aspect = Aspect();
  float halfH = orthographicSize;
  // Staying at 1 for an orthographic camera, this keeps distance from shrinking the picture.
  float z = 1;
  if (!orthographic) {
    halfH = std::tan(fieldOfView * 0.5f * kDegToRad);
    // The sign is kept, so a point just behind the camera stays behind it. Only the divisor is
    // adjusted; the returned depth is the unchanged local z.
    z = std::fabs(local.z) < kMinDepth ? (local.z < 0 ? -kMinDepth : kMinDepth) : local.z;
  }
  const float halfW = halfH * aspect;
  const float nx = halfW != 0 ? local.x / (z * halfW) : 0;
  const float ny = halfH != 0 ? local.y / (z * halfH) : 0;
  // Moves -1..1 to 0..1: with orthographicSize 5, a local y of 2.5 gives ny 0.5 and a viewport y
  // of 0.75.
  return {0.5f + 0.5f * nx, 0.5f + 0.5f * ny, local.z};
}

engine::Vector3 Camera::WorldToScreenPoint(engine::Vector3 world) const {
  const engine::Vector3 v = WorldToViewportPoint(world);
  const Rect r = PixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

ScreenRay Camera::ScreenPointToRay(engine::Vector2 screen) const {
  const engine::Object& o = GetObject();
  const Rect r = PixelRect();
  // Pixel 600 of an area 800 wide starting at 0 gives 0.5; an area without width gives the centre.
  const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
  const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
  const float aspect = Aspect();
  const engine::Quaternion rot = o.Rotation();
  if (orthographic) {
    const engine::Vector3 local{nx * orthographicSize * aspect, ny * orthographicSize, nearClipPlane};
    return {o.Position() + rot * local, rot * engine::Vector3::Forward()};
  }
  const float halfH = std::tan(fieldOfView * 0.5f * kDegToRad);
  const engine::Vector3 dir{nx * halfH * aspect, ny * halfH, 1};
  // As `dir` has z = 1, scaling it by the near distance lands exactly on the near plane.
  // Normalizing it first would put the origin short of the plane away from the centre.
  return {o.Position() + rot * (dir * nearClipPlane), (rot * dir).Normalized()};
}

}  // namespace platform::render
