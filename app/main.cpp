// plovantix: the game. Initialise (options, store), run (headless loop or desktop window), shut down.

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/desktop/DesktopRunner.h"
#include "app/desktop/OffscreenDrawing.h"
#include "core/GameIdentity.h"
#include "platform/base/Log.h"
#include "platform/base/LogName.h"
#include "platform/net/HttpClient.h"
#include "platform/window/SdlWindow.h"

#include <cstdio>

int main(int argc, char** argv) {
  platform::base::SetLogName(core::GameIdentity::kProgramName);
  platform::net::HttpClient::SetUserAgent(core::GameIdentity::kProductName);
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
  // The answer is the exit status alone: 0 when a window can be opened here, 1 when not.
  if (options->hasDesktopQuery) return platform::window::SdlWindow::CanOpen() ? 0 : 1;
  if (!options->headless) {
    // The runner gets a copy, so the options are still whole for the headless run below if Open
    // fails.
    app::DesktopRunner desktop(*options);
    if (desktop.Open(&error)) return desktop.Run();
    // A headless run cannot stand in for a requested picture, so this ends with status 2 instead
    // of falling back.
    if (!options->screenshot.empty()) {
      std::fprintf(stderr, "plovantix: no picture can be drawn here: %s\n", error.c_str());
      return 2;
    }
    std::fprintf(stderr, "plovantix: %s; running headless\n", error.c_str());
    options->headless = true;
  }
  // A recording of a headless run draws its frames off-screen.
  std::unique_ptr<app::FrameDrawer> drawer;
  // Tested before the options are moved away in the next statement. Without a recording the drawer
  // stays null.
  if (!options->record.empty()) drawer = std::make_unique<app::OffscreenDrawing>();
  app::HeadlessRunner runner(std::move(*options), std::move(drawer));
  return runner.Run();
}
