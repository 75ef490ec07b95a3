#pragma once
// A helper process the game starts and owns (a local service or relay). It ends with the game even
// when the game dies without cleaning up: the child asks the kernel for SIGTERM when the thread that
// started it ends, so start it from a thread that outlives it (the main thread).

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

class ChildProcess {
 public:
  // Runs `args` (the executable first); its stdout and stderr go to `logFile` ("" keeps ours).
  // Null with `error` when it cannot be started.
  static std::unique_ptr<ChildProcess> Spawn(const std::vector<std::string>& args, const std::string& logFile,
                                             std::string& error);
  ~ChildProcess();  // stops it with the last Stop timeout (10 s unless set)

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid; }                  // -1 once reaped
  std::optional<int> Ended();                        // the exit status (128 + signal) once it ended; nothing while it runs
  // SIGTERM, then SIGKILL after `timeout`; returns the exit status, or -1 if it was stopped already.
  // `what` names it in the warning when it has to be killed.
  int Stop(std::chrono::milliseconds timeout, const char* what);
  void SetStopTimeout(std::chrono::milliseconds timeout) { stopTimeout = timeout; }

  static int ExitStatusOf(int waitStatus);           // exit code, or 128 + signal

 private:
  explicit ChildProcess(pid_t pid) : pid(pid) {}

  pid_t pid = -1;
  std::chrono::milliseconds stopTimeout{10000};
};

}  // namespace platform::services
