// The plovantix executable's command line: the input is its arguments, separated by NUL bytes.
#include "app/CommandLine.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::vector<std::string> words = {"plovantix"};
  while (!input.Empty() && words.size() < 64) words.emplace_back(input.Piece('\0'));
  // These pointers lead into the strings of `words`, so `words` must be complete by now: adding to
  // it later could move the strings.
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  // The closing null is not counted in argc. An input of two pieces gives argc 3, with the program
  // name first, and four entries here.
  argv.push_back(nullptr);
  std::string error;
  const auto options = app::ParseCommandLine(static_cast<int>(words.size()), argv.data(), &error);
  if (!options) {
    if (error.empty()) {
      std::fprintf(stderr, "a command line refused without a reason\n");
      std::abort();
    }
    return 0;
  }
  // Zero runs is an accepted value, while a screen side of zero is not.
  if (options->screenWidth <= 0 || options->screenHeight <= 0 || options->runs < 0) {
    std::fprintf(stderr, "accepted a screen of %dx%d or %d runs\n", options->screenWidth, options->screenHeight,
                 options->runs);
    std::abort();
  }
  return 0;
}
