#include "RoomServerProcess.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testing {

RoomServerProcess::RoomServerProcess(const std::string& executable, const std::vector<std::string>& extraArgs) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  std::vector<std::string> args = {executable, "--port", "0", "--quiet"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execv(executable.c_str(), argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  if (pid < 0) {
    close(pipeEnds[0]);
    return;
  }
  // The relay prints "plovantix-rooms listening on ADDRESS:PORT" once it listens.
  std::string line;
  pollfd fd{pipeEnds[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos && poll(&fd, 1, 10000) > 0) {
    char chunk[256];
    const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
    if (got <= 0) break;
    line.append(chunk, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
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
  return waitpid(pid, &status, WNOHANG) == 0;
}

void RoomServerProcess::Kill() {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
}

}  // namespace platform::testing
