/*
 * Starts child processes without a shell, feeds their standard input and collects them when they
 * end. Launch goes through SpawnProcess and remembers the pid until Reap or WaitAll has dealt with
 * it. A caller that uses SpawnProcess directly owns the child itself: it must wait for the pid
 * and, when it asked for a pipe, write with WriteSomeWithoutSigpipe and close the descriptor.
 */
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
ProcessLauncher::~ProcessLauncher() { Reap(); }

bool ProcessLauncher::Launch(const std::vector<std::string>& argv) {
  Reap();
  SpawnedProcess child;
  std::string error;
  if (!SpawnProcess(argv, false, &child, &error)) {
    if (!error.empty()) base::LogF(base::LogLevel::Warning, "%s", error.c_str());
    return false;
  }
  children.push_back(child.pid);
  return true;
}

bool SpawnProcess(const std::vector<std::string>& argv, bool pipeInput, SpawnedProcess* child, std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    // An empty error means there was no program to name; Launch then logs nothing.
    if (error) error->clear();
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pipeInput) {
    // Close-on-exec keeps the pipe's own descriptors out of the children; the dup2 below gives the
    // helper a copy on standard input without that flag. A helper that inherited the write end
    // would never see the end of its input.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
      posix_spawn_file_actions_destroy(&actions);
      if (error) *error = std::string("could not make a pipe for ") + argv[0] + ": " + std::strerror(errno);
      return false;
    }
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  pid_t pid = 0;
  const int result = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the read end too, a write after the helper's exit would not fail with
  // EPIPE.
  if (pipeInput) ::close(pipeFds[0]);
  if (result != 0) {
    if (pipeInput) ::close(pipeFds[1]);
    if (error) *error = std::string("could not start ") + argv[0] + ": " + std::strerror(result);
    return false;
  }
  if (pipeInput) ::fcntl(pipeFds[1], F_SETFL, ::fcntl(pipeFds[1], F_GETFL) | O_NONBLOCK);
  child->pid = pid;
  child->inputFd = pipeInput ? pipeFds[1] : -1;
  return true;
}

long WriteSomeWithoutSigpipe(int fd, const std::string& data, std::size_t offset) {
  if (offset >= data.size()) return 0;
  sigset_t pipeOnly, previous;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  // Writing to a pipe without a reader raises SIGPIPE in the writing thread, and its default
  // action ends the process. Blocked, it stays pending until the error branch takes it off, which
  // must happen before the old mask returns.
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
  long result = 0;
  for (;;) {
    const ssize_t n = ::write(fd, data.data() + offset, data.size() - offset);
    if (n >= 0) {
      result = static_cast<long>(n);
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      result = 0;
    } else {
      result = -1;
      const timespec zero{0, 0};  // discard the SIGPIPE this thread may now hold pending
      while (sigtimedwait(&pipeOnly, nullptr, &zero) > 0) {
      }
    }
    break;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

void ProcessLauncher::Reap() {
  for (std::size_t i = 0; i < children.size();) {
    int status = 0;
    const pid_t done = ::waitpid(children[i], &status, WNOHANG);
    if (done == children[i] || (done < 0 && errno == ECHILD)) {
      // Order does not matter here, so the last entry fills the gap; i stays put because the entry
      // moved in has not been checked yet.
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
    // For "/usr/bin:/bin" end is 8, then start is 9. The last entry has no colon, so end becomes
    // the size, 13, and start 14 ends the loop.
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
