/*
 * Stores a clip's keys and events in time order and works out a curve's value at a given time.
 * FindSegment picks the pair of keys around the time and the eased fraction between them, and the
 * two samplers blend those keys. Sampling relies on the keys being sorted, which AddKey ensures by
 * inserting each at its place. Adding a key or event also stretches the clip, so its length covers
 * whatever it holds.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace platform::animation {
namespace {

// Expects t from 0 to 1. Step gives 0, which holds the first key until the next is reached; at
// 0.5, EaseIn gives 0.25, EaseOut 0.75 and EaseInOut 0.5.
float Eased(float t, Ease ease) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::Step: return 0;
    case Ease::EaseIn: return t * t;
    case Ease::EaseOut: return t * (2 - t);
    case Ease::EaseInOut: return t * t * (3 - 2 * t);
  }
  return t;
}

// The segment [keys[i], keys[i + 1]] holding `time` and the eased fraction within it; i = -1 before the
// first key and the last index after the last key (fraction 0: hold that key).
int FindSegment(const std::vector<Keyframe>& keys, float time, float& fraction) {
  fraction = 0;
  // Having no keys is the one case that gives -1, and the samplers answer it with a neutral value.
  if (keys.empty()) return -1;
  if (time <= keys.front().time) return 0;
  if (time >= keys.back().time) return static_cast<int>(keys.size()) - 1;
  // Finds the first key later than the time. With keys at 0, 1 and 3, time 2 gives the key at 3,
  // so i is 1 and the linear fraction 0.5. Of two keys at the same time the later one in the list
  // starts the segment, which allows a sudden jump.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const int i = static_cast<int>(next - keys.begin()) - 1;
  const Keyframe& a = keys[static_cast<size_t>(i)];
  const float span = next->time - a.time;
  fraction = span > 0 ? Eased((time - a.time) / span, a.ease) : 0;
  return i;
}

}  // namespace

engine::Vector3 TransformCurve::SampleVector(float time) const {
  float f = 0;
  const int i = FindSegment(keys, time, f);
  // An empty scale curve yields one, as zero would shrink the object to nothing.
  if (i < 0) return property == CurveProperty::Scale ? engine::Vector3::One() : engine::Vector3::Zero();
  const Keyframe& a = keys[static_cast<size_t>(i)];
  if (f <= 0 || static_cast<size_t>(i) + 1 >= keys.size()) return a.value;
  return engine::Vector3::LerpUnclamped(a.value, keys[static_cast<size_t>(i) + 1].value, f);
}

engine::Quaternion TransformCurve::SampleRotation(float time) const {
  // Blending the angles before converting keeps whole turns: 0 to 720 degrees spins twice.
  if (property == CurveProperty::EulerRotation) return engine::Quaternion::Euler(SampleVector(time));
  float f = 0;
  const int i = FindSegment(keys, time, f);
  if (i < 0) return engine::Quaternion::Identity();
  const Keyframe& a = keys[static_cast<size_t>(i)];
  if (f <= 0 || static_cast<size_t>(i) + 1 >= keys.size()) return a.rotation;
  return engine::Quaternion::Slerp(a.rotation, keys[static_cast<size_t>(i) + 1].rotation, f);
}

AnimationClip::AnimationClip(std::string clipName, float lengthSeconds, WrapMode wrap)
    : name(std::move(clipName)), length(std::max(0.0f, lengthSeconds)) {
  SetWrapMode(wrap);
}

void AnimationClip::SetLength(float seconds) {
  float lastTime = 0;
  for (const auto& c : curves) {
    if (!c.keys.empty()) lastTime = std::max(lastTime, c.keys.back().time);
  }
  // Both lists are sorted, so the last entry is the latest. With a last key at 2, asking for 1
  // second gives 2.
  if (!events.empty()) lastTime = std::max(lastTime, events.back().time);
  length = std::max(std::isfinite(seconds) ? seconds : 0.0f, lastTime);
}

void AnimationClip::AddKey(const std::string& path, CurveProperty property, float time, engine::Vector3 value, Ease ease) {
  auto curve = std::find_if(curves.begin(), curves.end(),
                            [&](const TransformCurve& c) { return c.path == path && c.property == property; });
  if (curve == curves.end()) {
    curves.push_back({path, property, {}});
    // Adding to the vector may move its elements, so the iterator is taken anew.
    curve = curves.end() - 1;
  }
  Keyframe key{time, value, engine::Quaternion::Euler(value), ease};
  // A key at an already used time goes after the existing one; both stay.
  const auto at = std::upper_bound(curve->keys.begin(), curve->keys.end(), time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  curve->keys.insert(at, key);
  length = std::max(length, time);
}

void AnimationClip::AddEvent(float time, std::string function, engine::Value argument) {
  const auto at = std::upper_bound(events.begin(), events.end(), time,
                                   [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(at, AnimationEvent{time, std::move(function), std::move(argument)});
  length = std::max(length, time);
}

const char* WrapModeName(WrapMode mode) {
  switch (mode) {
    case WrapMode::Default: return "default";
    case WrapMode::Once: return "once";
    case WrapMode::Loop: return "loop";
    case WrapMode::PingPong: return "pingpong";
    case WrapMode::ClampForever: return "clamp";
  }
  return "once";
}

bool ParseWrapMode(const std::string& text, WrapMode& out) {
  static constexpr WrapMode kModes[] = {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong,
                                        WrapMode::ClampForever};
  for (WrapMode m : kModes) {
    // Comparing with WrapModeName keeps reading and writing on one set of names.
    if (text == WrapModeName(m)) {
      out = m;
      return true;
    }
  }
  return false;
}

}  // namespace platform::animation
