/*
 * Starts a helper program with fork and execv, reaps it with waitpid, and ends it with SIGTERM
 * followed by SIGKILL if needed. Ended and Stop share pid: whichever reaps the child sets it to
 * -1, and from then on both return -1 without touching a process id that the kernel may have given
 * to another process.
 */
#include "platform/services/ChildProcess.h"

#include "platform/base/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform::services {
namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(10);
}  // namespace

int ChildProcess::ExitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by SIGKILL (signal 9) gives 128 + 9 = 137, the way a shell reports it.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::unique_ptr<ChildProcess> ChildProcess::Spawn(const std::vector<std::string>& args, const std::string& logFile,
                                                  std::string& error) {
  if (args.empty()) {
    error = "no program to start";
    return nullptr;
  }
  // execv takes writable, null-terminated strings, so argv points into these copies. They are
  // built before the fork because the child must not allocate.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int logFd = -1;
  if (!logFile.empty()) {
    logFd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0) {
      error = "cannot open " + logFile + ": " + std::strerror(errno);
      return nullptr;
    }
  }
  // Read before the fork so that the child can notice a parent that died before prctl took effect;
  // the death signal would then never come.
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    error = std::string("cannot start ") + args.front() + ": " + std::strerror(errno);
    if (logFd >= 0) close(logFd);
    return nullptr;
  }
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec. The child ends with the game even if the
    // game dies without running our destructor.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    if (logFd >= 0) {
      dup2(logFd, STDOUT_FILENO);
      dup2(logFd, STDERR_FILENO);
    }
    execv(argv[0], argv.data());
    // Reached only when execv fails. The caller learns of it later, as exit status 127.
    _exit(127);
  }
  if (logFd >= 0) close(logFd);
  return std::unique_ptr<ChildProcess>(new ChildProcess(child));
}

ChildProcess::~ChildProcess() { Stop(stopTimeout, "a helper process"); }

std::optional<int> ChildProcess::Ended() {
  if (pid <= 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
  pid = -1;
  return ExitStatusOf(status);
}

int ChildProcess::Stop(std::chrono::milliseconds timeout, const char* what) {
  if (pid <= 0) return -1;
  kill(pid, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  pid_t reaped = 0;
  while ((reaped = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
  }
  // 0 means still running at the deadline. SIGKILL cannot be caught, so the wait below may block.
  if (reaped == 0) {
    base::LogF(base::LogLevel::Warning, "%s did not stop after SIGTERM: killing it", what);
    kill(pid, SIGKILL);
    reaped = waitpid(pid, &status, 0);
  }
  pid = -1;
  return reaped > 0 ? ExitStatusOf(status) : -1;
}

}  // namespace platform::services
