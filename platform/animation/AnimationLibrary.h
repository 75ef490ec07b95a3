#pragma once
// The engine's clips and animator controllers by name, shared by every player that names them.
// Content files add to it; a file with any fault adds nothing and says what is wrong.

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/data/Json.h"

#include <map>
#include <string>
#include <string_view>

namespace platform::animation {

class AnimationLibrary {
 public:
  void AddClip(AnimationClipPtr clip);                       // replaces a clip of the same name
  AnimationClipPtr FindClip(std::string_view name) const;    // nullptr when absent
  void AddController(AnimatorControllerPtr controller);      // replaces a controller of the same name
  AnimatorControllerPtr FindController(std::string_view name) const;
  size_t ClipCount() const { return clips.size(); }
  size_t ControllerCount() const { return controllers.size(); }

  // {"clips": [clip, ...], "controllers": [controller, ...]} (see AnimationJson.h). Controllers may use
  // the document's clips and those already here. All or nothing: false with `error` on any fault.
  bool LoadJson(const data::Json& document, std::string* error = nullptr);
  bool LoadFile(const std::string& path, std::string* error = nullptr);

 private:
  std::map<std::string, AnimationClipPtr, std::less<>> clips;
  std::map<std::string, AnimatorControllerPtr, std::less<>> controllers;
};

}  // namespace platform::animation
