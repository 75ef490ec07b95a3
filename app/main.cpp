// plovantix: the game. Initialise (options, store), run (headless loop or desktop window), shut down.

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

#include <cstdio>

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseCommandLine(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "plovantix: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (options->hasDesktopQuery) return 1;  // the desktop front end is not part of this build yet
  if (!options->headless) {
    std::fprintf(stderr, "plovantix: no desktop front end in this build; running headless\n");
    options->headless = true;
  }
  app::HeadlessRunner runner(std::move(*options));
  return runner.Run();
}
