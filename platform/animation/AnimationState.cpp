/*
 * Moves a playhead over one clip, fires the events it crosses and writes the sampled pose to the
 * driven objects. Time is bounded only for play-once clips; ClipTime folds it into the clip's
 * range, while FirePasses lays the events out along the unbounded line. Advance needs no binding,
 * but Apply does nothing until Bind has resolved the curve paths. Driven objects are kept as
 * pointer and id, and Target checks the id before it hands out a pointer.
 */
#include "platform/animation/AnimationState.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

#include <algorithm>
#include <cmath>

namespace platform::animation {
namespace {

// A frame covering more passes than this (a tiny clip after a long hitch) fires the events of the last
// ones only, so one frame can never call methods without bound.
constexpr double kMaxPassesPerAdvance = 64;

}  // namespace

AnimationState::AnimationState(std::string stateName, AnimationClipPtr playedClip)
    : name(std::move(stateName)), clip(std::move(playedClip)) {
  // Other methods dereference the clip unchecked, so null becomes a new clip. It takes the
  // member's name because stateName has already been moved from.
  if (!clip) clip = std::make_shared<AnimationClip>(name);
}

// The bindings, the root and the bound flag keep their defaults, so Apply on the copy does nothing
// until its own Bind.
AnimationState::AnimationState(const AnimationState& other)
    : speed(other.speed),
      weight(other.weight),
      wrapMode(other.wrapMode),
      enabled(other.enabled),
      name(other.name),
      clip(other.clip),
      time(other.time),
      fresh(other.fresh) {}

void AnimationState::SetTime(float seconds) {
  // A NaN or infinite time would spoil the floor and fmod steps that fold it, so it becomes 0.
  time = std::isfinite(seconds) ? seconds : 0.0;
  fresh = true;
}

float AnimationState::NormalizedTime() const {
  const float length = Length();
  return length > 0 ? static_cast<float>(time / length) : (fresh ? 0.0f : 1.0f);  // an empty clip is done once run
}

void AnimationState::SetNormalizedTime(float value) { SetTime(value * Length()); }

float AnimationState::ClipTime() const {
  const double length = Length();
  if (length <= 0) return 0;
  switch (EffectiveWrapMode()) {
    case WrapMode::Loop: {
      // fmod keeps the sign of time, so backward play needs the shift: length 2 and time -0.5 give
      // -0.5, then 1.5.
      double m = std::fmod(time, length);
      if (m < 0) m += length;
      return static_cast<float>(m);
    }
    case WrapMode::PingPong: {
      // Odd legs run backwards. With length 2, time 2.5 is leg 1 with r 0.5 and shows 1.5; time
      // -0.5 is leg -1 with r 1.5 and shows 0.5.
      const double leg = std::floor(time / length);
      const double r = time - leg * length;
      const bool even = std::fmod(std::fabs(leg), 2.0) < 0.5;
      return static_cast<float>(even ? r : length - r);
    }
    default:
      return static_cast<float>(std::clamp(time, 0.0, length));
  }
}

AdvanceResult AnimationState::Advance(float seconds, EventSink sink, void* context) {
  const double step = static_cast<double>(seconds) * speed;
  if (!std::isfinite(step)) return AdvanceResult::Running;
  const double length = Length();
  const WrapMode mode = EffectiveWrapMode();
  const bool playsOnce = mode == WrapMode::Once;
  // Returning before fresh is cleared keeps an event at the start pending while the speed or the
  // frame time is zero.
  if (step == 0) return AdvanceResult::Running;

  const double from = time;
  double to = time + step;
  bool ended = false;
  // The playhead stops exactly on the end, so an event there still fires: length 0.8, time 0.7 and
  // step 0.2 stop at 0.8. Backward play ends at 0, so it has to be placed later in the clip first.
  if (playsOnce) {
    if (step > 0 && to >= length) { to = length; ended = true; }
    if (step < 0 && to <= 0) { to = 0; ended = true; }
    if (length <= 0) { to = 0; ended = true; }
  }
  const bool includeStart = fresh;
  // Stored before any event fires, so a handler sees the new time, and one that calls SetTime is
  // not overwritten afterwards.
  time = to;
  fresh = false;
  if (!clip->Events().empty() && !FirePasses(from, to, includeStart, sink, context)) return AdvanceResult::Aborted;
  return ended ? AdvanceResult::Ended : AdvanceResult::Running;
}

// Visits the passes between from and to in playing order and offers each reached event to the
// sink. The start is exclusive unless the playhead was just placed and the end is inclusive, so
// consecutive advances do not fire the same instant twice. Relies on the clip's events being
// sorted by time.
bool AnimationState::FirePasses(double from, double to, bool includeStart, EventSink sink, void* context) const {
  const auto& events = clip->Events();
  const double length = Length();
  const WrapMode mode = EffectiveWrapMode();
  const bool forward = to >= from;
  const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0;
  const bool pingPong = mode == WrapMode::PingPong;

  // Passes (legs for ping-pong) are [k L, (k + 1) L] of the unbounded time.
  double first = 0, last = 0;
  if (repeats) {
    first = std::floor(from / length);
    last = std::floor(to / length);
    if (forward) first = std::max(first, last - kMaxPassesPerAdvance);
    else first = std::min(first, last + kMaxPassesPerAdvance);
  }
  const double stride = forward ? 1 : -1;
  const size_t n = events.size();
  for (double k = first; forward ? k <= last : k >= last; k += stride) {
    const bool reversedLeg = pingPong && std::fmod(std::fabs(k), 2.0) >= 0.5;
    const bool ascending = forward != reversedLeg;
    for (size_t j = 0; j < n; ++j) {
      const AnimationEvent& e = events[ascending ? j : n - 1 - j];
      // The event's place on the unbounded line. With length 2 and an event at 0.5, pass 1 of a
      // loop puts it at 2.5 and the reversed leg 1 of a ping-pong at 3.5. An event at 2 falls on 2
      // from both leg 0 and leg 1, which is why turns are filtered below.
      const double u = !repeats ? e.time : k * length + (reversedLeg ? length - e.time : e.time);
      bool reached = forward ? (u > from || (includeStart && u == from)) && u <= to
                             : (u < from || (includeStart && u == from)) && u >= to;
      // A ping-pong turn is one instant: the event there belongs to the leg that ends at it.
      if (reached && pingPong && k != first && u == (forward ? k * length : (k + 1) * length)) reached = false;
      if (reached && !sink(context, e)) return false;
    }
    if (!repeats) break;
  }
  return true;
}

void AnimationState::Bind(engine::Object& root) {
  engine = &root.GetEngine();
  animated = &root;
  animatedId = root.InstanceId();
  const auto& curves = clip->Curves();
  bindings.assign(curves.size(), Binding{});
  for (size_t i = 0; i < curves.size(); ++i) {
    engine::Object* target = curves[i].path.empty() ? &root : root.FindPath(curves[i].path);
    if (!target) {
      base::LogF(base::LogLevel::Warning, "animation %s on %s: no object at \"%s\"", name.c_str(),
                     root.Name().c_str(), curves[i].path.c_str());
      // The default binding has id 0, which makes Target search for the path again.
      continue;
    }
    bindings[i] = {target, target->InstanceId()};
  }
  bound = true;
}

engine::Object* AnimationState::Target(size_t curve) const {
  Binding& b = bindings[curve];
  // A driven child may have been destroyed since binding: its id then finds nothing.
  if (b.objectId != 0 && engine->FindObjectById(b.objectId) == b.object) return b.object;
  // The root may be gone too, so its id is checked before the pointer is used for a path search.
  if (engine->FindObjectById(animatedId) != animated) return nullptr;
  const std::string& path = clip->Curves()[curve].path;
  engine::Object* found = path.empty() ? animated : animated->FindPath(path);
  b = found ? Binding{found, found->InstanceId()} : Binding{};
  return found;
}

// Blending starts from what the objects hold now, so the order in which states are applied
// matters: a position of 0 with a sample of 10 and factor 0.25 becomes 2.5, and a later state
// blends from there.
void AnimationState::Apply(float factor) const {
  if (!bound || factor <= 0) return;
  factor = std::min(factor, 1.0f);
  const float t = ClipTime();
  const auto& curves = clip->Curves();
  for (size_t i = 0; i < curves.size() && i < bindings.size(); ++i) {
    engine::Object* target = Target(i);
    if (!target) continue;
    const TransformCurve& c = curves[i];
    switch (c.property) {
      case CurveProperty::Position: {
        engine::Vector3 v = c.SampleVector(t);
        if (factor < 1) v = engine::Vector3::LerpUnclamped(target->LocalPosition(), v, factor);
        if (!(v == target->LocalPosition())) target->SetLocalPosition(v);
        break;
      }
      case CurveProperty::Scale: {
        engine::Vector3 v = c.SampleVector(t);
        if (factor < 1) v = engine::Vector3::LerpUnclamped(target->LocalScale(), v, factor);
        if (!(v == target->LocalScale())) target->SetLocalScale(v);
        break;
      }
      case CurveProperty::Rotation:
      // Both rotation kinds arrive as a quaternion, so a partial factor uses Slerp for either.
      case CurveProperty::EulerRotation: {
        engine::Quaternion q = c.SampleRotation(t);
        if (factor < 1) q = engine::Quaternion::Slerp(target->LocalRotation(), q, factor);
        if (!(q == target->LocalRotation())) target->SetLocalRotation(q);
        break;
      }
    }
  }
}

}  // namespace platform::animation
