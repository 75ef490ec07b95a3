#pragma once
// The game as the benchmarks start it: a fresh profile in a temporary folder, a fixed device and
// date, seed 1 unless told otherwise, the loading scene played until the main menu shows. Built on
// the same start-up as the executables (app::GameSession).

#include "app/GameSession.h"
#include "platform/engine/Engine.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace bench::game {

constexpr double kFrame = 1.0 / 60.0;

class BenchGame {
 public:
  // `rooms` is the relay of online races (HOST:PORT; the game's default when empty).
  BenchGame(const char* name, int width = 480, int height = 800, std::uint64_t seed = 1, const std::string& rooms = {})
      : name(name) {
    folder = std::filesystem::temp_directory_path() / ("plovantix-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    app::Options options;
    options.headless = true;
    options.profile = folder.string();
    options.deviceId = "bench";
    options.deviceLanguage = "English";
    options.todayYear = 2026, options.todayMonth = 12, options.todayDay = 22;
    options.screenWidth = width, options.screenHeight = height;
    options.seed = seed;
    options.rooms = rooms;
    std::string error;
    if (!session->Start(options, &error)) {
      Fail(error);
      return;
    }
    engine = &session->GetEngine();
    for (int i = 0; i < 60 * 20 && engine->ActiveSceneName() != "MainGame"; ++i) engine->Frame(kFrame);
    if (engine->ActiveSceneName() != "MainGame") {
      Fail("the main scene did not load");
      return;
    }
    for (int i = 0; i < 60; ++i) engine->Frame(kFrame);  // the menu shows
    started = true;
  }
  ~BenchGame() {
    session.reset();  // the store closes before its folder goes
    std::filesystem::remove_all(folder);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  void Fail(const std::string& why) const { std::fprintf(stderr, "%s: %s\n", name, why.c_str()); }

  bool started = false;
  platform::engine::Engine* engine = nullptr;

 private:
  const char* name;
  std::filesystem::path folder;
  std::unique_ptr<app::GameSession> session = std::make_unique<app::GameSession>();
};

}  // namespace bench::game
