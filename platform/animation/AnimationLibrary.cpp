/*
 * Holds clips and controllers in two maps keyed by name and fills them from code or from JSON
 * content. A document is parsed into local containers first: clips, then controllers, whose clip
 * references are answered from the new clips and after that from the library. The maps change only
 * once the whole document has been accepted, so a failed load leaves them as they were.
 */
#include "platform/animation/AnimationLibrary.h"

#include "platform/animation/AnimationJson.h"

#include <vector>

namespace platform::animation {

void AnimationLibrary::AddClip(AnimationClipPtr clip) {
  // std::move is only a cast here: the pointer is emptied by the assignment, after the key has
  // been read from it. A null clip is ignored.
  if (clip) clips[clip->Name()] = std::move(clip);
}

AnimationClipPtr AnimationLibrary::FindClip(std::string_view name) const {
  const auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

void AnimationLibrary::AddController(AnimatorControllerPtr controller) {
  if (controller) controllers[controller->Name()] = std::move(controller);
}

AnimatorControllerPtr AnimationLibrary::FindController(std::string_view name) const {
  const auto it = controllers.find(name);
  return it == controllers.end() ? nullptr : it->second;
}

bool AnimationLibrary::LoadJson(const data::Json& document, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  if (!document.is_object()) return fail("an animation file is not an object");
  std::map<std::string, AnimationClipPtr, std::less<>> newClips;
  if (const auto list = document.find("clips"); list != document.end()) {
    if (!list->is_array()) return fail("\"clips\" is not a list");
    for (const auto& j : *list) {
      AnimationClipPtr clip = AnimationJson::ParseClip(j, error);
      if (!clip) return false;
      if (newClips.count(clip->Name())) return fail("clip \"" + clip->Name() + "\" is defined twice");
      newClips[clip->Name()] = std::move(clip);
    }
  }
  // The document's clips win over library clips of the same name, because they are about to
  // replace them.
  auto findClip = [&](const std::string& name) -> AnimationClipPtr {
    const auto it = newClips.find(name);
    return it != newClips.end() ? it->second : FindClip(name);
  };
  std::vector<AnimatorControllerPtr> newControllers;
  if (const auto list = document.find("controllers"); list != document.end()) {
    if (!list->is_array()) return fail("\"controllers\" is not a list");
    for (const auto& j : *list) {
      AnimatorControllerPtr controller = AnimationJson::ParseController(j, findClip, error);
      if (!controller) return false;
      for (const auto& other : newControllers) {
        if (other->Name() == controller->Name()) return fail("controller \"" + other->Name() + "\" is defined twice");
      }
      newControllers.push_back(std::move(controller));
    }
  }
  // No check follows this point, so the document is taken in whole. Entries of the same name are
  // replaced and the others stay.
  for (auto& [name, clip] : newClips) clips[name] = std::move(clip);
  for (auto& controller : newControllers) AddController(std::move(controller));
  return true;
}

bool AnimationLibrary::LoadFile(const std::string& path, std::string* error) {
  std::string readError;
  const auto document = data::ReadJsonFile(path, &readError);
  if (!document) {
    if (error) *error = readError;
    return false;
  }
  // Collected locally so the path can be put in front of a content fault; a read error is passed
  // on as it came.
  std::string loadError;
  if (LoadJson(*document, &loadError)) return true;
  if (error) *error = path + ": " + loadError;
  return false;
}

}  // namespace platform::animation
