// The animation clip library read from any file (content/animation/game.json as the game loads it):
// all or nothing, and every clip that loads can be sampled over and past its length.
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimatorController.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The comma expression runs QuietLogs() once, on the first input, because a static local is
  // initialised only once; later inputs skip it.
  static const bool quiet = (fuzz::QuietLogs(), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::WriteScratchFile("game.json", text);
  platform::animation::AnimationLibrary library;
  std::string error;
  if (!library.LoadFile(path, &error)) {
    // The library is new for each input, so any clip or controller counted here was left by this
    // failed load.
    if (library.ClipCount() != 0 || library.ControllerCount() != 0 || error.empty()) {
      std::fprintf(stderr, "a refused library kept clips or gave no reason: %s\n", error.c_str());
      std::abort();
    }
    return 0;
  }
  // The text is parsed again only to learn the names to ask for; entries without a string name are
  // skipped.
  const auto json = platform::data::ParseJson(text);
  if (!json || !json->is_object()) return 0;
  for (const char* list : {"clips", "controllers"}) {
    if (!json->contains(list) || !(*json)[list].is_array()) continue;
    for (const auto& entry : (*json)[list]) {
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
      const std::string name = entry["name"].get<std::string>();
      if (const auto clip = library.FindClip(name)) {
        for (const platform::animation::TransformCurve& curve : clip->Curves()) {
          // A clip of length 2 is sampled at -1, 0, 1, 2 and 5: before the start, inside, at both
          // ends and past the end. The results are dropped, since the sampling itself is what is
          // tested.
          for (float t : {-1.0f, 0.0f, clip->Length() * 0.5f, clip->Length(), clip->Length() * 2 + 1}) {
            (void)curve.SampleVector(t);
            (void)curve.SampleRotation(t);
          }
        }
      }
      if (const auto controller = library.FindController(name)) {
        for (const auto& state : controller->States()) (void)controller->FindState(state.name);
      }
    }
  }
  return 0;
}
