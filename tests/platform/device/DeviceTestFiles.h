#pragma once
// Files of the device tests: a fresh folder per test and a file read whole.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platform::device::test {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A new empty folder under the temporary folder, named after `tag`; empty when it cannot be made.
inline std::filesystem::path MakeTempFolder(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("plovantix-" + tag + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

}  // namespace platform::device::test
