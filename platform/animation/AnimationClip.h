#pragma once
// An animation clip as data: keyframed curves of the local position, rotation and scale of named
// descendants of the animated object, and events that call a method by name at a time. Clips are
// shared, read-only data: players keep their own time and bindings (AnimationState).

#include "platform/engine/Quaternion.h"
#include "platform/engine/Value.h"
#include "platform/engine/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::animation {

// What happens when the playhead reaches an end of the clip.
enum class WrapMode {
  Default,       // a state uses its clip's mode
  Once,          // stops at the end (the last pose stays)
  Loop,          // starts again from the other end
  PingPong,      // turns round at each end
  ClampForever,  // holds the last pose and keeps playing
};

// How a segment between two keys is interpolated; set on the segment's first key.
enum class Ease { Linear, Step, EaseIn, EaseOut, EaseInOut };

enum class CurveProperty {
  Position,       // local position
  Rotation,       // local rotation, spherical interpolation of the keys' rotations (shortest way)
  EulerRotation,  // local rotation, Euler angles interpolated one by one (turns of 360 and more)
  Scale,          // local scale
};

struct Keyframe {
  float time = 0;                              // seconds from the start of the clip
  engine::Vector3 value;                               // position, scale or Euler angles in degrees
  engine::Quaternion rotation;                         // Rotation curves: the key's rotation (from `value`)
  Ease ease = Ease::Linear;                    // towards the next key
};

struct TransformCurve {
  std::string path;                            // "" the animated object itself, else "Child/Grandchild"
  CurveProperty property = CurveProperty::Position;
  std::vector<Keyframe> keys;                  // sorted by time

  engine::Vector3 SampleVector(float time) const;      // Position, Scale, EulerRotation; clamped outside the keys
  engine::Quaternion SampleRotation(float time) const; // any rotation curve
};

struct AnimationEvent {
  float time = 0;                              // seconds from the start of the clip
  std::string function;                        // method called by name on the animated object's components
  engine::Value argument;                              // none, or the one argument
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string clipName, float lengthSeconds = 0, WrapMode wrap = WrapMode::Once);

  const std::string& Name() const { return name; }
  float Length() const { return length; }
  void SetLength(float seconds);                       // never shorter than the last key or event
  WrapMode GetWrapMode() const { return wrapMode; }
  void SetWrapMode(WrapMode wrap) { wrapMode = wrap == WrapMode::Default ? WrapMode::Once : wrap; }

  // Adds a key to the curve of (path, property), making the curve on first use; keys stay sorted.
  void AddKey(const std::string& path, CurveProperty property, float time, engine::Vector3 value, Ease ease = Ease::Linear);
  void AddEvent(float time, std::string function, engine::Value argument = {});  // events stay sorted by time

  const std::vector<TransformCurve>& Curves() const { return curves; }
  const std::vector<AnimationEvent>& Events() const { return events; }

 private:
  std::string name;                     // the clip's name, as players and content refer to it
  float length = 0;                     // seconds
  WrapMode wrapMode = WrapMode::Once;   // the default of states that play it
  std::vector<TransformCurve> curves;   // one per (path, property)
  std::vector<AnimationEvent> events;   // sorted by time
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

const char* WrapModeName(WrapMode mode);
bool ParseWrapMode(const std::string& text, WrapMode& out);  // "once", "loop", "pingpong", "clamp", "default"

}  // namespace platform::animation
