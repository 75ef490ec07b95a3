/*
 * Moves a content rectangle within a view by dragging, gliding, springing back or setting a
 * normalized position. The steps that move or report it first call UpdateBounds, which measures
 * both rectangles in the view's space; CalculateOffset then tells from those stored bounds how far
 * the content has left an end. A drag places the content directly, and UpdateMotion meanwhile
 * derives a velocity from the movement. After release, UpdateMotion uses that velocity to glide or
 * spring, one axis at a time.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {
float& Axis(engine::Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const engine::Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Critically damped spring towards `target` (the usual game-engine smoothing).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // The floor keeps a zero smoothing time from dividing by zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  if ((target - current > 0.0f) == (output > target)) {  // overshot
    output = target;
    velocity = 0;
  }
  return output;
}

// How far an elastic view lets the content go for a pull of `overStretch` past its end.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // Grows ever more slowly and stays below viewSize: in a view of 100, a pull of 100 gives (1 - 1
  // / 1.55) * 100, about 35.5. The sign follows the pull.
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::Register(engine::ClassBuilder<ScrollRect>& b) {
  b.Ref("content", &ScrollRect::content);
  b.Ref("viewport", &ScrollRect::viewport);
  b.Field("horizontal", &ScrollRect::horizontal);
  b.Field("vertical", &ScrollRect::vertical);
  b.Field("movementType", &ScrollRect::movementType);
  b.Field("elasticity", &ScrollRect::elasticity);
  b.Field("inertia", &ScrollRect::inertia);
  b.Field("decelerationRate", &ScrollRect::decelerationRate);
}

void ScrollRect::OnEnable() {
  GetObject().GetEngine().GetSystem<UISystem>().AddScrollRect(this);
  // Gives the drag speed measurement a current starting point, so movement made while disabled is
  // not taken for speed.
  if (content) previousPosition = content->AnchoredPosition();
}

void ScrollRect::OnDisable() {
  GetObject().GetEngine().GetSystem<UISystem>().RemoveScrollRect(this);
  // Ends a drag in progress: later OnDrag calls do nothing until a new drag begins.
  dragging = false;
  velocity = {};
}

RectTransform* ScrollRect::View() const { return viewport ? viewport : GetComponent<RectTransform>(); }

// Must succeed before viewBounds or contentBounds is used, since either rectangle may have moved
// or changed size since the last call.
bool ScrollRect::UpdateBounds() {
  RectTransform* view = View();
  if (!content || !view) return false;
  viewBounds = view->GetRect();
  // The content's rectangle in the view's space (content may sit deeper than a direct child).
  const render::Rect c = content->GetRect();
  const engine::Object& co = content->GetObject();
  const engine::Object& vo = view->GetObject();
  const engine::Vector3 a = vo.InverseTransformPoint(co.TransformPoint({c.XMin(), c.YMin(), 0}));
  const engine::Vector3 b = vo.InverseTransformPoint(co.TransformPoint({c.XMax(), c.YMax(), 0}));
  // The corners are sorted again because a negative scale can swap them.
  engine::Vector2 min{std::min(a.x, b.x), std::min(a.y, b.y)}, max{std::max(a.x, b.x), std::max(a.y, b.y)};
  // Content smaller than the view counts as the view's size, placed by its pivot, so a short list
  // rests at its top instead of wandering.
  const engine::Vector2 pivot = content->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // With a view 100 high, content 40 high and a pivot y of 1, the excess of 60 all goes below
    // the content and its top stays in place.
    const float excess = Axis(viewBounds.Size(), axis) - (Axis(max, axis) - Axis(min, axis));
    if (excess > 0) {
      const float p = Axis(pivot, axis);
      Axis(min, axis) -= excess * p;
      Axis(max, axis) += excess * (1 - p);
    }
  }
  contentBounds = render::Rect::MinMax(min, max);
  return true;
}

// Returns the shift that brings the content, once moved by `delta`, back to its end. With a view
// from 0 to 100 and content from 0 to 300, a delta of 20 opens a gap on the left and gives -20.
// The 0.001 margin keeps rounding errors from counting as a gap.
engine::Vector2 ScrollRect::CalculateOffset(engine::Vector2 delta) const {
  engine::Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  if (horizontal) {
    const float minOffset = viewBounds.XMin() - (contentBounds.XMin() + delta.x);
    const float maxOffset = viewBounds.XMax() - (contentBounds.XMax() + delta.x);
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical) {
    const float minOffset = viewBounds.YMin() - (contentBounds.YMin() + delta.y);
    const float maxOffset = viewBounds.YMax() - (contentBounds.YMax() + delta.y);
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

// An axis that is switched off keeps its current coordinate. The bounds are measured again after a
// move so that they match the new position.
void ScrollRect::SetContentPosition(engine::Vector2 position) {
  const engine::Vector2 current = content->AnchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position == current) return;
  content->SetAnchoredPosition(position);
  UpdateBounds();
}

bool ScrollRect::PointerToView(engine::Vector2 screen, engine::Vector2& local) const {
  const RectTransform* view = View();
  return view && view->ScreenPointToLocal(screen, local);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  if (!UpdateBounds() || !PointerToView(e.position, pointerStart)) return;
  contentStart = content->AnchoredPosition();
  dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging || !UpdateBounds()) return;
  engine::Vector2 local;
  if (!PointerToView(e.position, local)) return;
  // Measured from the start of the drag, not from the last event, so the rubber resistance below
  // does not build up from event to event.
  engine::Vector2 position = contentStart + (local - pointerStart);
  // The bounds describe the content where it is now, so the delta is taken from its current
  // position.
  const engine::Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    // Adding the offset put the content exactly at its end; this lets it back out by the damped
    // amount. A pull of 100 past the left end of a view 100 wide leaves it about 35.5 past.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds.height);
  }
  SetContentPosition(position);
}

// The velocity is kept, so UpdateMotion can carry the glide on.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging = false; }

void ScrollRect::UpdateMotion(float dt) {
  // A zero time step is refused because the drag speed below divides by it.
  if (!content || dt <= 0 || !UpdateBounds()) return;
  const engine::Vector2 offset = CalculateOffset({});
  if (!dragging && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
    engine::Vector2 position = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = Axis(velocity, axis);
      // Past an end the spring takes over from the glide on that axis. SmoothDamp updates the
      // velocity through `v`, so a fast glide runs on past the end before it turns back.
      if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
        const float from = Axis(position, axis);
        Axis(position, axis) = SmoothDamp(from, from + Axis(offset, axis), v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising the rate to the elapsed time makes the slowdown independent of frame rate: at
        // 0.135, two half-second steps each multiply by about 0.367, together 0.135.
        v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        // Stops the slow tail, as the decay alone would hardly ever reach zero.
        if (std::fabs(v) < 1) v = 0;
        Axis(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->AnchoredPosition());
    SetContentPosition(position);
  }
  if (dragging && inertia) {
    const engine::Vector2 moved = (content->AnchoredPosition() - previousPosition) / dt;
    // Blends over frames to smooth jitter: a 0.02 s frame takes 20 % of the measured speed, one of
    // 0.1 s or longer takes all of it. Holding the pointer still lets the speed die away before
    // release.
    const float t = std::min(1.0f, dt * 10);
    velocity = velocity + (moved - velocity) * t;
  }
  if (!horizontal) velocity.x = 0;
  if (!vertical) velocity.y = 0;
  // Comes last, because the drag speed above needs the position from the previous call.
  previousPosition = content->AnchoredPosition();
}

float ScrollRect::NormalizedPosition(int axis) {
  if (!UpdateBounds()) return 0;
  const float contentSize = Axis(contentBounds.Size(), axis), viewSize = Axis(viewBounds.Size(), axis);
  // Nothing is hidden when the content fits, so this avoids dividing by zero and reports one end
  // or the other.
  if (contentSize <= viewSize) return Axis(viewBounds.Min(), axis) > Axis(contentBounds.Min(), axis) ? 1.0f : 0.0f;
  // The part hidden before the view's lower edge over all that is hidden: a view from 0 to 100 and
  // content from -150 to 150 give 150 / 200 = 0.75. Content pulled past an end gives values
  // outside 0 to 1.
  return (Axis(viewBounds.Min(), axis) - Axis(contentBounds.Min(), axis)) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  // A NaN or infinite value would otherwise end up in the content's position.
  if (!std::isfinite(value) || !UpdateBounds()) return;
  const float contentSize = Axis(contentBounds.Size(), axis), viewSize = Axis(viewBounds.Size(), axis);
  const float wantedMin = Axis(viewBounds.Min(), axis) - value * (contentSize - viewSize);
  const float move = wantedMin - Axis(contentBounds.Min(), axis);
  if (std::fabs(move) < 0.001f) return;
  engine::Vector2 position = content->AnchoredPosition();
  Axis(position, axis) += move;
  // Set directly and not through SetContentPosition, so it also works on an axis closed to
  // dragging.
  content->SetAnchoredPosition(position);
  // Keeps a jump made during a drag from being measured as speed.
  previousPosition = position;
  velocity = {};
}

float ScrollRect::VerticalNormalizedPosition() { return NormalizedPosition(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
float ScrollRect::HorizontalNormalizedPosition() { return NormalizedPosition(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }

}  // namespace platform::ui
