/*
 * Turns a sprite, or a plain colour when there is none, into quads or a triangle fan over the
 * widget's rectangle. PopulateMesh picks the path by image type: one quad for simple images and
 * straight fills, nine pieces for sliced ones, a fan around a centre for radial fills. The setters
 * raise the mesh version only when a value really changes. Texture coordinates follow from a
 * point's place in the rectangle, so a partial fill uncovers the picture instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include "platform/render/Sprite.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VertexHelper.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::ui {
namespace {
constexpr float kPi = 3.14159265358979f;

// A point of the rectangle in widget space and its texture coordinate.
UIVertex At(const render::Rect& r, const render::Rect& uv, engine::Vector2 p, render::Color32 c) {
  // Maps by proportion: halfway across, with texture coordinates starting at 0.25 and 0.5 wide,
  // gives 0.25 + 0.5 * 0.5 = 0.5. A rectangle without width uses the starting edge.
  const float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
  const float v = r.height != 0 ? (p.y - r.y) / r.height : 0;
  return {{p.x, p.y, 0}, c, {uv.x + u * uv.width, uv.y + v * uv.height}};
}

// Where a ray from `centre` at `angle` (radians) leaves the rectangle.
engine::Vector2 Boundary(const render::Rect& r, engine::Vector2 centre, float angle) {
  const engine::Vector2 d{std::cos(angle), std::sin(angle)};
  // Finds the distance to the nearest side ahead: from the middle of a 100 x 50 rectangle at angle
  // 0 it is 50.
  float t = 1e30f;
  // The thresholds matter when the centre lies on a side. At 90 degrees rounding can leave the
  // cosine slightly below zero, and the side through the centre, at distance 0, would end the ray
  // at once.
  if (d.x > 1e-6f) t = std::min(t, (r.XMax() - centre.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.XMin() - centre.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.YMax() - centre.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.YMin() - centre.y) / d.y);
  if (t > 1e29f) t = 0;
  return {centre.x + d.x * t, centre.y + d.y * t};
}
}  // namespace

void Image::Register(engine::ClassBuilder<Image>& b) {
  b.Field("imageType", &Image::type);  // "type" names the class in scene data
  b.Field("fillMethod", &Image::fillMethod);
  b.Field("fillAmount", &Image::fillAmount);
  b.Field("fillOrigin", &Image::fillOrigin);
  b.Field("fillClockwise", &Image::fillClockwise);
  b.Field("preserveAspect", &Image::preserveAspect);
  b.Field("sprite", &Image::sprite);  // a picture of the sprite library by name
}

void Image::SetSprite(std::shared_ptr<render::Sprite> value) {
  // Compares pointers, so altering the sprite already held does not count as a change here.
  if (value == sprite) return;
  sprite = std::move(value);
  SetVerticesDirty();
}

void Image::SetType(ImageType value) {
  if (value == type) return;
  type = value;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod value) {
  if (value == fillMethod) return;
  fillMethod = value;
  SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
  // NaN is caught first because std::clamp would let it through, and as it equals nothing, every
  // later call would look like a change.
  const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (clamped == fillAmount) return;
  fillAmount = clamped;
  SetVerticesDirty();
}

// Any number is stored; straight fills only ask whether it is 1, radial ones wrap it into 0 to 3.
void Image::SetFillOrigin(int value) {
  if (value == fillOrigin) return;
  fillOrigin = value;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool value) {
  if (value == fillClockwise) return;
  fillClockwise = value;
  SetVerticesDirty();
}

void Image::PopulateMesh(VertexHelper& helper) const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const render::Rect r = rt->GetRect();
  const render::Rect uv = sprite ? sprite->UvRect() : render::Rect{0, 0, 1, 1};
  const render::Color32 c = render::Color32::FromColor(DrawnColor());
  render::Rect shown = r;
  if (preserveAspect && sprite && sprite->Area().width > 0 && sprite->Area().height > 0 && r.width > 0 && r.height > 0) {
    // The largest rectangle of the sprite's proportions that fits, centred.
    const float aspect = sprite->Area().width / sprite->Area().height;
    const engine::Vector2 centre = r.Center();
    // A square sprite in a 200 x 100 rectangle: 2 is greater than 1, so the width becomes 100 and
    // x moves in by 50.
    if (r.width / r.height > aspect) shown.width = r.height * aspect;
    else shown.height = r.width / aspect;
    shown.x = centre.x - shown.width * 0.5f;
    shown.y = centre.y - shown.height * 0.5f;
  }
  const render::Rect full = shown;  // what a fill amount of 1 covers
  // Without a sprite there are no borders to cut along, so a sliced image falls through to the
  // plain quad.
  if (type == ImageType::Sliced && sprite) {
    PopulateSliced(helper, r, uv, c);
    return;
  }
  if (type == ImageType::Filled) {
    if (fillAmount <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      // At 0.25 a width of 200 becomes 50; origin 1 moves the strip to the right edge, where it
      // shows the picture's right quarter.
      shown.width = full.width * fillAmount;
      if (fillOrigin == 1) shown.x = full.XMax() - shown.width;
    } else if (fillMethod == FillMethod::Vertical) {
      shown.height = full.height * fillAmount;
      if (fillOrigin == 1) shown.y = full.YMax() - shown.height;
    } else {
      PopulateRadial(helper);
      return;
    }
  }
  helper.AddQuad(At(full, uv, {shown.XMin(), shown.YMin()}, c), At(full, uv, {shown.XMin(), shown.YMax()}, c),
                 At(full, uv, {shown.XMax(), shown.YMax()}, c), At(full, uv, {shown.XMax(), shown.YMin()}, c));
}

void Image::PopulateSliced(VertexHelper& helper, const render::Rect& r, const render::Rect& uv, render::Color32 c) const {
  // Nine quads: the corners keep their size (one texel per canvas unit), the edges stretch one way,
  // the middle both; borders wider than the rectangle shrink together.
  const render::SpriteBorder& b = sprite->border;
  const render::Rect area = sprite->Area();
  float left = std::max(0.0f, b.left), right = std::max(0.0f, b.right);
  float bottom = std::max(0.0f, b.bottom), top = std::max(0.0f, b.top);
  // Borders of 30 and 50 in a width of 40 are halved to 15 and 25, which keeps their proportion
  // and leaves no middle.
  if (left + right > r.width && left + right > 0) {
    const float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    const float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {r.XMin(), r.XMin() + left, r.XMax() - right, r.XMax()};
  const float ys[4] = {r.YMin(), r.YMin() + bottom, r.YMax() - top, r.YMax()};
  const auto uAt = [&](float texels) { return area.width > 0 ? uv.x + uv.width * texels / area.width : uv.x; };
  const auto vAt = [&](float texels) { return area.height > 0 ? uv.y + uv.height * texels / area.height : uv.y; };
  // The cuts in the texture use the full borders even when those on screen were shrunk, so a
  // squeezed corner still shows its whole picture. A border of 10 in a sprite 100 wide lies a
  // tenth of the way across its texture range.
  const float us[4] = {uv.XMin(), uAt(std::max(0.0f, b.left)), uAt(area.width - std::max(0.0f, b.right)), uv.XMax()};
  const float vs[4] = {uv.YMin(), vAt(std::max(0.0f, b.bottom)), vAt(area.height - std::max(0.0f, b.top)), uv.YMax()};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Empty strips are skipped, so a sprite without borders yields just the middle quad.
      if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
      helper.AddQuad({{xs[col], ys[row], 0}, c, {us[col], vs[row]}}, {{xs[col], ys[row + 1], 0}, c, {us[col], vs[row + 1]}},
                     {{xs[col + 1], ys[row + 1], 0}, c, {us[col + 1], vs[row + 1]}},
                     {{xs[col + 1], ys[row], 0}, c, {us[col + 1], vs[row]}});
    }
  }
}

void Image::PopulateRadial(VertexHelper& helper) const {
  const render::Rect r = GetRectTransform()->GetRect();
  const render::Rect uv = sprite ? sprite->UvRect() : render::Rect{0, 0, 1, 1};
  const render::Color32 c = render::Color32::FromColor(DrawnColor());
  // The remainder of a negative number is negative in C++, so a second step is needed: -1 becomes
  // 3.
  const int origin = ((fillOrigin % 4) + 4) % 4;
  // The centre of the sweep and the angle (degrees) where a clockwise fill starts, per origin.
  engine::Vector2 centre = r.Center();
  float span = 360, start = 0;
  if (fillMethod == FillMethod::Radial90) {
    span = 90;
    // Centres and start angles share the origin index. Origin 0 is the lower left corner, where a
    // clockwise fill begins at 90 degrees, straight up, and ends at 0, along the bottom.
    const engine::Vector2 corners[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    const float starts[4] = {90, 0, -90, 180};
    centre = corners[origin];
    start = starts[origin];
  } else if (fillMethod == FillMethod::Radial180) {
    span = 180;
    const engine::Vector2 middles[4] = {{r.Center().x, r.YMin()}, {r.XMin(), r.Center().y}, {r.Center().x, r.YMax()},
                                {r.XMax(), r.Center().y}};
    // From the bottom middle the sweep runs from 180 through 90 to 0, which covers the whole
    // rectangle.
    const float starts[4] = {180, 90, 0, -90};
    centre = middles[origin];
    start = starts[origin];
  } else {
    const float starts[4] = {-90, 180, 90, 0};
    start = starts[origin];
  }
  const float sweep = span * fillAmount;
  // Clockwise runs towards smaller angles; counter-clockwise starts where the clockwise fill ends.
  const float from = fillClockwise ? start : start - span;
  // For Radial90 at origin 0, clockwise runs from 90 down and counter-clockwise from 0 up, over
  // the same quarter turn.
  const float direction = fillClockwise ? -1.0f : 1.0f;
  // The outline: the start ray, every rectangle corner inside the sweep in order, the end ray.
  std::array<std::pair<float, engine::Vector2>, 6> outline{};
  // Six entries are enough: two rays and at most four corners.
  int count = 0;
  // Neighbouring outline points are joined by straight lines, so a corner left out would be cut
  // off.
  outline[count++] = {0.0f, Boundary(r, centre, from * kPi / 180)};
  const engine::Vector2 corners[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
  for (const engine::Vector2& k : corners) {
    const engine::Vector2 d = k - centre;
    // A corner that is itself the centre of the sweep has no direction.
    if (d.Magnitude() < 1e-4f) continue;
    // Degrees travelled from the start ray, wrapped to 0 to 360. In a square filled clockwise from
    // the bottom middle (-90), the lower left corner at -135 gives 45, and the upper left at 135
    // gives -225, which wraps to 135.
    float offset = (std::atan2(d.y, d.x) * 180 / kPi - from) * direction;
    offset = std::fmod(std::fmod(offset, 360.0f) + 360.0f, 360.0f);
    // Corners lying on the start or end ray are left out, since those rays already supply the
    // point.
    if (offset > 1e-3f && offset < sweep - 1e-3f) outline[count++] = {offset, k};
  }
  for (int a = 2; a < count; ++a) {  // at most four corners: an insertion sort
    // Stopping at index 1 keeps the start ray first.
    for (int b = a; b > 1 && outline[b].first < outline[b - 1].first; --b) std::swap(outline[b], outline[b - 1]);
  }
  outline[count++] = {sweep, Boundary(r, centre, (from + direction * sweep) * kPi / 180)};
  // The helper may already hold vertices, so the fan's indices count from here.
  const int base = helper.VertexCount();
  helper.AddVertex(At(r, uv, centre, c));
  for (int k = 0; k < count; ++k) helper.AddVertex(At(r, uv, outline[k].second, c));
  // Clockwise sweeps wind clockwise already; counter-clockwise ones are turned to face the front.
  for (int k = 0; k + 1 < count; ++k) {
    // Each triangle joins the centre to two neighbouring outline points; a full turn with all four
    // corners has 6 points and 5 triangles.
    if (fillClockwise) helper.AddTriangle(base, base + 1 + k, base + 2 + k);
    else helper.AddTriangle(base, base + 2 + k, base + 1 + k);
  }
}

}  // namespace platform::ui
