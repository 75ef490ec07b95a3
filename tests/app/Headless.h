#pragma once
// Runs the real plovantix executable with a script and reads back its JSON Lines dump.

#include "platform/data/Json.h"
#ifdef PLOVANTIX_SERVICES_EXE
#include "platform/services/EmbeddedService.h"
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace app::test {

// A free run from the menu: no first-run guide, the welcome bonus already taken, the play button
// tapped at 3.5 s.
inline constexpr const char* kPlay =
    "3.5 set Modules.gameGuide NO\n"
    "3.5 set Modules.bonusFirst 1\n"
    "3.5 call PageMainGame.ClickPlayGame true\n";

struct RunResult {
  int exitCode = -1;
  std::string output;                    // stdout and stderr together
  std::vector<platform::data::Json> dumps;     // one per dump line
  const platform::data::Json* Dump(const std::string& label) const {
    for (const auto& d : dumps) {
      if (d.value("label", "") == label) return &d;
    }
    return nullptr;
  }
};

// A fresh folder per test case, removed when it goes.
class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    path = std::filesystem::temp_directory_path() / ("plovantix-" + tag + "-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
    return File(name);
  }
  std::filesystem::path path;

 private:
  static inline int counter = 0;
};

// Starts the executable with `args` in the background, its output and dump in `dir`; `inChild` runs
// in the new process just before the game replaces it (limits, another user). Several may run at once
// (two players of a race), each with a folder of its own.
inline pid_t StartPlovantix(const std::vector<std::string>& args, const TempDir& dir,
                            const std::function<void()>& inChild = {}) {
  const std::string outFile = dir.File("output.txt");
  const std::string dumpFile = dir.File("dump.jsonl");
  std::filesystem::remove(dumpFile);
  std::vector<std::string> full = {PLOVANTIX_BINARY};
  bool hasDump = false;
  for (const auto& a : args) {
    full.push_back(a);
    hasDump |= a == "--dump";
  }
  if (!hasDump) {
    full.push_back("--dump");
    full.push_back(dumpFile);
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::FILE* out = std::freopen(outFile.c_str(), "w", stdout);
    (void)out;
    ::dup2(::fileno(stdout), 2);
    if (inChild) inChild();
    std::vector<char*> argv;
    for (auto& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for a game StartPlovantix started and reads what it wrote.
inline RunResult WaitPlovantix(pid_t pid, const TempDir& dir) {
  RunResult result;
  const std::string outFile = dir.File("output.txt");
  const std::string dumpFile = dir.File("dump.jsonl");
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream outIn(outFile);
  std::stringstream ss;
  ss << outIn.rdbuf();
  result.output = ss.str();
  std::ifstream dumpIn(dumpFile);
  for (std::string line; std::getline(dumpIn, line);) {
    if (auto j = platform::data::ParseJson(line)) result.dumps.push_back(std::move(*j));
  }
  return result;
}

inline RunResult RunPlovantix(const std::vector<std::string>& args, const TempDir& dir,
                              const std::function<void()>& inChild = {}) {
  return WaitPlovantix(StartPlovantix(args, dir, inChild), dir);
}

// The executable on the folder's profile, with the test device and day, playing `script`; `extra`
// goes after the script (a screen size, a seed).
inline RunResult RunScript(const std::string& script, const TempDir& dir, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"--headless", "--profile", dir.File("profile"), "--device-id", "4f3a9c0d2e",
                                   "--today", "2026-12-22", "--script", dir.Write("script.txt", script)};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunPlovantix(args, dir);
}

// The unscaled time of the first dump in which the continuation offer counts down, or -1 (a probe
// run's dumps find when the same seed's runner crashes).
inline double OfferOpensAt(const RunResult& r) {
  for (const auto& d : r.dumps) {
    if (d.contains("saveMe") && d["saveMe"]["mesShow"].get<bool>()) return d["time"]["unscaledTime"].get<double>();
  }
  return -1;
}

#ifdef PLOVANTIX_SERVICES_EXE
// The game's web service run for a test: its data and log in `dir`, its plain pages from `pages`.
inline std::unique_ptr<platform::services::EmbeddedService> StartService(const TempDir& dir, const std::filesystem::path& pages,
                                                              std::string& error) {
  platform::services::EmbeddedService::Options options;
  options.executable = PLOVANTIX_SERVICES_EXE;
  options.dataDir = dir.File("service");
  options.logFile = dir.File("service.log");
  options.extraArgs = {"--pages", pages.string()};
  return platform::services::EmbeddedService::Start(options, error);
}
#endif

}  // namespace app::test
