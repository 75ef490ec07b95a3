#include "platform/device/ProcessLauncher.h"

#include "platform/base/Log.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::device {
namespace {
// Writes to a pipe whose reader may already be gone, without letting SIGPIPE end the game.
bool WriteWithoutSigpipe(int fd, const std::string& data) {
  sigset_t pipeOnly, previous;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  if (written < data.size()) {  // discard the SIGPIPE this thread may now hold pending
    const timespec zero{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &zero) > 0) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return written == data.size();
}
}  // namespace

ProcessLauncher::~ProcessLauncher() { Reap(); }

bool ProcessLauncher::Launch(const std::vector<std::string>& argv, const std::string* input) {
  Reap();
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input) {
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
      posix_spawn_file_actions_destroy(&actions);
      return false;
    }
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  pid_t pid = 0;
  const int result = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (input) ::close(pipeFds[0]);
  if (result != 0) {
    if (input) ::close(pipeFds[1]);
    base::LogF(base::LogLevel::Warning, "could not start %s: %s", argv[0].c_str(), std::strerror(result));
    return false;
  }
  children.push_back(pid);
  bool ok = true;
  if (input) {
    ok = WriteWithoutSigpipe(pipeFds[1], *input);
    ::close(pipeFds[1]);
  }
  return ok;
}

void ProcessLauncher::Reap() {
  for (std::size_t i = 0; i < children.size();) {
    int status = 0;
    const pid_t done = ::waitpid(children[i], &status, WNOHANG);
    if (done == children[i] || (done < 0 && errno == ECHILD)) {
      children[i] = children.back();
      children.pop_back();
    } else {
      ++i;
    }
  }
}

int ProcessLauncher::WaitAll() {
  int lastFailure = 0;
  for (pid_t pid : children) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) lastFailure = WEXITSTATUS(status);
  }
  children.clear();
  return lastFailure;
}

std::string FindProgram(const std::string& program) {
  if (program.empty()) return "";
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      const std::string candidate = dir + "/" + program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return "";
}

}  // namespace platform::device
