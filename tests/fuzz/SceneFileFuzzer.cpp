// A scene file edited by hand (content/scenes/*.json under PLOVANTIX_CONTENT), built the way the game
// builds its scenes: it builds or says which file and what is wrong.
#include "core/GameStartup.h"
#include "platform/engine/Engine.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/GameContent.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteScratchFile("scenes/Fuzz.json", {reinterpret_cast<const char*>(data), size});
  platform::engine::Engine engine;
  fuzz::PrepareGameEngine(engine);
  std::string error;
  if (!core::GameStartup::BuildSceneFile(engine, path, &error) && error.find(path) == std::string::npos) {
    std::fprintf(stderr, "a refused scene does not name its file: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
