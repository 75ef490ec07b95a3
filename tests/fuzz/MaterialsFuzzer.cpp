// The material library read from any file (content/render/materials.json as the game loads it).
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::QuietLogs(), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::WriteScratchFile("materials.json", text);
  platform::render::MaterialLibrary library;
  std::string error;
  // A refusal with a reason does not end the run: the lookups below are then made on a library
  // whose load failed, and they must still find a material.
  if (!library.LoadFile(path, &error) && error.empty()) {
    std::fprintf(stderr, "a refused material file gave no reason\n");
    std::abort();
  }
  // The names to look up are the top-level keys of the input itself. Text that is not a JSON
  // object gives none, so nothing more is checked.
  const auto json = platform::data::ParseJson(text);
  if (json && json->is_object()) {
    for (const auto& item : json->items()) {
      if (!library.Get(item.key())) {
        std::fprintf(stderr, "no material, not even the fallback, for '%s'\n", item.key().c_str());
        std::abort();
      }
    }
  }
  return 0;
}
