// The track catalogue with one file edited (the input, read after the game's own prefabs.json): it
// loads, with a template for every code a scene names, or leaves nothing behind and says why.
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneData.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/GameContent.h"
#include "track/TrackCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    const std::string dir = fuzz::ScratchDir() + "/track";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(fuzz::ContentDir()) + "/track/prefabs.json", dir + "/prefabs.json");
    return dir;
  }();
  fuzz::WriteScratchFile("track/theme.json", {reinterpret_cast<const char*>(data), size});
  platform::engine::Engine engine;
  fuzz::PrepareGameEngine(engine);
  platform::engine::SceneData scene(engine);
  platform::engine::Object* parent = engine.CreateObject("TrackTemplates");
  parent->SetActive(false);
  track::TrackCatalogue catalogue;
  std::string error;
  if (!catalogue.Load(folder, scene, parent, &error)) {
    if (error.empty() || parent->ChildCount() != 0) {
      std::fprintf(stderr, "a refused catalogue left %zu templates or gave no reason: %s\n", parent->ChildCount(),
                   error.c_str());
      std::abort();
    }
    return 0;
  }
  for (const track::TrackCatalogue::Scene& s : catalogue.Scenes()) {
    for (const std::string& code : s.codes) {
      if (!catalogue.FindSegment(code)) {
        std::fprintf(stderr, "the scene %s names %s, which has no template\n", s.name.c_str(), code.c_str());
        std::abort();
      }
    }
  }
  return 0;
}
