#pragma once
// The JSON form of clips and animator controllers in content files. Every fault is refused with a
// message naming the clip or controller and what is wrong; nothing here throws.
//
// Clip:
//   {"name": "aniJump", "length": 0.8, "wrap": "once" | "loop" | "pingpong" | "clamp",
//    "curves": [{"path": "Body/Board", "property": "position" | "rotation" | "euler" | "scale",
//                "keys": [{"t": 0, "v": [0, 0, 0], "ease": "linear" | "step" | "in" | "out" | "inout"}]}],
//    "events": [{"t": 0.4, "function": "UpdateValueCount", "arg": 3}]}
//   "length" defaults to the last key or event; "rotation" keys are Euler angles in degrees, blended
//   the shortest way; "euler" blends the angles themselves (whole turns).
// Controller:
//   {"name": "DialogBox", "default": "Closed",
//    "parameters": [{"name": "TriOpen", "type": "trigger" | "bool" | "float" | "int", "default": 0}],
//    "states": [{"name": "Open", "clip": "BoxOpen", "speed": 1, "loop": false}],
//    "transitions": [{"from": "any" | "Closed", "to": "Open", "exitTime": 1, "duration": 0, "toSelf": false,
//                     "conditions": [{"parameter": "TriOpen", "mode": "if" | "ifnot" | "greater" | "less" |
//                                     "equals" | "notequal", "value": 0}]}]}
//   A transition needs conditions or an exit time; a state's "clip" may be left out (an empty state).

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/data/Json.h"

#include <functional>
#include <string>

namespace platform::animation {

class AnimationJson {
 public:
  using ClipLookup = std::function<AnimationClipPtr(const std::string& name)>;

  static AnimationClipPtr ParseClip(const data::Json& json, std::string* error);
  static AnimatorControllerPtr ParseController(const data::Json& json, const ClipLookup& findClip,
                                               std::string* error);
};

}  // namespace platform::animation
