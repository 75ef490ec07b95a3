#pragma once
// Starts the real relay executable on a port the system picks and stops it again; for tests and the benchmark.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::rooms::test {

class RoomServerProcess {
 public:
  // `executable` is the plovantix-rooms binary; `--port 0 --quiet` come before `extraArgs`. A non-zero
  // `descriptorLimit` is the relay's hard and soft limit of open descriptors.
  RoomServerProcess(const std::string& executable, const std::vector<std::string>& extraArgs = {},
                    unsigned long descriptorLimit = 0);
  ~RoomServerProcess();  // SIGTERM and wait

  bool Started() const { return port != 0; }
  std::uint16_t Port() const { return port; }
  std::string Endpoint() const { return "127.0.0.1:" + std::to_string(port); }
  bool Alive() const;
  void Kill();           // SIGKILL: the relay vanishes without closing anything
  pid_t Pid() const { return pid; }

  // From /proc: the CPU seconds (user + system) a process has used, and a line of its status in kB
  // ("VmRSS", "VmHWM").
  static double CpuSeconds(pid_t process);
  static double CpuSeconds(pid_t process, pid_t thread);  // of one of its threads
  static long StatusKb(pid_t process, const std::string& key);

 private:
  pid_t pid = -1;
  std::uint16_t port = 0;  // read from the relay's first line
};

}  // namespace platform::rooms::test
