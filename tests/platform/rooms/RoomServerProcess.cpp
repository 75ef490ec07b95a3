/*
 * Runs the relay as a child process and learns its port from the first line it prints. The
 * constructor forks, connects the child's standard output to a pipe and waits for that line; the
 * port stays 0 if any step fails. The process id is shared by the methods that signal or wait for
 * the child, and -1 means there is none. The static functions read CPU time and memory from
 * Linux's /proc.
 */
#include "RoomServerProcess.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::rooms::test {

RoomServerProcess::RoomServerProcess(const std::string& executable, const std::vector<std::string>& extraArgs,
                                     unsigned long descriptorLimit) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  std::vector<std::string> args = {executable, "--port", "0", "--quiet"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  // These pointers refer to the strings in `args`, which must not change or move before execv.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    // Set between fork and exec, so the limit holds for the relay and not for the test process.
    if (descriptorLimit != 0) {
      const rlimit limit{descriptorLimit, descriptorLimit};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    execv(executable.c_str(), argv.data());
    // Reached when execv fails. _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
  // While the parent holds a write end, read would not report the end of the pipe if the child
  // died early.
  close(pipeEnds[1]);
  if (pid < 0) {
    close(pipeEnds[0]);
    return;
  }
  // The relay prints "plovantix-rooms listening on ADDRESS:PORT" once it listens.
  std::string line;
  pollfd fd{pipeEnds[0], POLLIN, 0};
  // A line may arrive in pieces. The 10 seconds apply to each wait, not to the whole start.
  while (line.find('\n') == std::string::npos && poll(&fd, 1, 10000) > 0) {
    char chunk[256];
    const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
    if (got <= 0) break;
    line.append(chunk, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  // The last colon precedes the port: a line ending in ":40123" gives 40123.
  const std::size_t colon = line.rfind(':');
  if (line.find("listening on") != std::string::npos && colon != std::string::npos)
    port = static_cast<std::uint16_t>(std::atoi(line.c_str() + colon + 1));
}

RoomServerProcess::~RoomServerProcess() {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

bool RoomServerProcess::Alive() const {
  if (pid <= 0) return false;
  int status = 0;
  // 0 means still running. An exited child gives its pid and an already collected one -1; both
  // count as not alive.
  return waitpid(pid, &status, WNOHANG) == 0;
}

void RoomServerProcess::Kill() {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // Keeps the destructor from signalling a number the system may have given to another process.
  pid = -1;
}

namespace {
double CpuSecondsOf(const std::string& statPath) {
  std::ifstream stat(statPath);
  std::string line;
  std::getline(stat, line);
  if (line.rfind(')') == std::string::npos) return 0;
  // The name in parentheses may itself hold spaces or parentheses, so counting starts after the
  // last one, at field 3. Fields 14 and 15 are user and system time in clock ticks: 150 + 50 ticks
  // at 100 per second are 2 seconds.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
}  // namespace

double RoomServerProcess::CpuSeconds(pid_t process) { return CpuSecondsOf("/proc/" + std::to_string(process) + "/stat"); }

double RoomServerProcess::CpuSeconds(pid_t process, pid_t thread) {
  return CpuSecondsOf("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) + "/stat");
}

long RoomServerProcess::StatusKb(pid_t process, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return 0;
}

}  // namespace platform::rooms::test
