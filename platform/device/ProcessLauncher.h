#pragma once
// Starts helper programs (the browser opener, the notifier, the share sheet's helpers) with posix_spawnp
// and an argument vector: no shell ever sees the arguments. The launcher's children are reaped without
// waiting, whenever a new one is started and when asked, so none lingers as a zombie.

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::device {

class ProcessLauncher {
 public:
  ProcessLauncher() = default;
  ~ProcessLauncher();  // reaps what has finished; running children are left to run
  ProcessLauncher(const ProcessLauncher&) = delete;
  ProcessLauncher& operator=(const ProcessLauncher&) = delete;

  // Starts argv[0] (searched in PATH) with `argv` and its standard input on /dev/null. False when the
  // program could not be started.
  bool Launch(const std::vector<std::string>& argv);
  void Reap();                 // collects children that have ended, without blocking
  int WaitAll();               // blocks until every child has ended; the last non-zero exit status, or 0
  std::size_t Running() const { return children.size(); }

 private:
  std::vector<pid_t> children;  // started and not yet reaped
};

// A child started by SpawnProcess: its id and, when asked for, the write end of a pipe to its
// standard input (non-blocking, closed on exec; the caller closes it).
struct SpawnedProcess {
  pid_t pid = -1;
  int inputFd = -1;
};

// Starts argv[0] (searched in PATH) with `argv`, its standard input a pipe (`pipeInput`) or /dev/null.
// False with `error` when the program could not be started.
bool SpawnProcess(const std::vector<std::string>& argv, bool pipeInput, SpawnedProcess* child, std::string* error);

// Writes what the pipe takes now of `data` from `offset`, without blocking and without letting
// SIGPIPE end the game: the bytes written (0 when the pipe is full), or -1 once the reader is gone.
long WriteSomeWithoutSigpipe(int fd, const std::string& data, std::size_t offset);

// The full path of `program` found in PATH (or `program` itself when it holds a "/"), "" when absent.
std::string FindProgram(const std::string& program);

}  // namespace platform::device
