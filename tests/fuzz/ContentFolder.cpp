/*
 * Keeps one copy of the content folder per process, in which at most one file at a time is meant
 * to differ from the source tree. Each replacement first puts back the file replaced before it,
 * remembered in lastReplaced.
 */
#include "tests/fuzz/ContentFolder.h"

#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

namespace {
std::string lastReplaced;
}  // namespace

const std::string& ContentCopy() {
  static const std::string copy = [] {
    const std::string dir = ScratchDir() + "/content";
    std::error_code ec;
    std::filesystem::copy(ContentDir(), dir, std::filesystem::copy_options::recursive, ec);
    if (ec) {
      std::fprintf(stderr, "cannot copy the content folder: %s\n", ec.message().c_str());
      std::abort();
    }
    return dir;
  }();
  return copy;
}

std::string ReplaceContentFile(const std::string& relative, std::string_view bytes) {
  // The copy is made before the write below, because copying does not overwrite and would fail on
  // a file already there.
  const std::string copy = ContentCopy();
  std::error_code ec;
  if (!lastReplaced.empty() && lastReplaced != relative) {
    std::filesystem::copy_file(std::string(ContentDir()) + "/" + lastReplaced, copy + "/" + lastReplaced,
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  lastReplaced = relative;
  return WriteScratchFile("content/" + relative, bytes);
}

}  // namespace fuzz
