// The real executable in a window: SDL's own driver when a display is there, its offscreen driver
// (EGL, no display) otherwise. Skipped where neither gives an OpenGL 3.3 context. The pictures of the
// game's screens are checked in DesktopScreenshotTests.cpp.

#include "platform/window/SdlWindow.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace app::test {
namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("plovantix-desktop-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

// Runs the game; the exit code, or -1 when it could not be started.
int RunGame(const std::string& arguments, const std::string& environment = "") {
  const char* display = std::getenv("DISPLAY");
  const std::string driver = display && *display ? "" : "SDL_VIDEODRIVER=offscreen ";
  const std::string command = "env SDL_AUDIODRIVER=dummy " + driver + environment + " " + PLOVANTIX_BINARY + " " +
                              arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopGame, HasDesktopAnswersWhetherAWindowCanOpen) {
  const char* display = std::getenv("DISPLAY");
  if (!(display && *display)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const bool canOpen = platform::window::SdlWindow::CanOpen();
  EXPECT_EQ(RunGame("--has-desktop"), canOpen ? 0 : 1);
}

TEST(DesktopGame, ATapOnThePlayButtonStartsTheRunAndTheButtonGoes) {
  if (RunGame("--has-desktop") != 0) GTEST_SKIP() << "no window with an OpenGL 3.3 context here";
  const std::string profile = TempPath("run-profile"), picture = TempPath("run.png"), script = TempPath("tap.txt");
  std::filesystem::create_directories(profile);
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("5.5 tap 240 180\n", f);  // the play button, 180 pixels above the bottom edge
    std::fclose(f);
  }
  ASSERT_EQ(RunGame("--profile " + profile + " --frames 460 --script " + script + " --screenshot " + picture), 0);
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  int yellow = 0;
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    const unsigned char* p = pixels + i * 4;
    if (p[0] > 220 && p[1] > 170 && p[2] < 80) ++yellow;
  }
  stbi_image_free(pixels);
  EXPECT_LT(yellow, 2000) << "the play button is still on the screen";
  std::filesystem::remove_all(profile);
  std::filesystem::remove(picture);
  std::filesystem::remove(script);
}

}  // namespace
}  // namespace app::test
