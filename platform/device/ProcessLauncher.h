#pragma once
// Starts helper programs (the browser opener, clipboard tools) with posix_spawnp and an argument
// vector: no shell ever sees the arguments. Children are reaped without waiting, whenever a new one is
// started and when asked, so none lingers as a zombie.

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

  // Starts argv[0] (searched in PATH) with `argv`; when `input` is given it is written to the child's
  // standard input, which is then closed. False when the program could not be started.
  bool Launch(const std::vector<std::string>& argv, const std::string* input = nullptr);
  void Reap();                 // collects children that have ended, without blocking
  int WaitAll();               // blocks until every child has ended; the last non-zero exit status, or 0
  std::size_t Running() const { return children.size(); }

 private:
  std::vector<pid_t> children;  // started and not yet reaped
};

// The full path of `program` found in PATH (or `program` itself when it holds a "/"), "" when absent.
std::string FindProgram(const std::string& program);

}  // namespace platform::device
