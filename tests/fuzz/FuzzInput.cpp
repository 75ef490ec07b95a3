#include "tests/fuzz/FuzzInput.h"

#include "platform/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz {

namespace {
std::string MakeScratchDir() {
  // Memory-backed when the system has it: the store harnesses sync their files on every input.
  std::error_code ec;
  const std::filesystem::path base =
      std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "plovantix-fuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}
std::string& Scratch() {
  static std::string dir = MakeScratchDir();
  return dir;
}
void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(Scratch(), ignored);
}
}  // namespace

const char* ContentDir() { return PLOVANTIX_FUZZ_CONTENT; }

const std::string& ScratchDir() {
  // Made before the clean-up is registered, so that it is still there when the clean-up runs.
  static const bool registered = (Scratch(), std::atexit(RemoveScratch), true);
  (void)registered;
  return Scratch();
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = std::filesystem::path(ScratchDir()) / name;
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
  return path.string();
}

void QuietLogs() { platform::base::SetLogQuiet(true); }

}  // namespace fuzz
