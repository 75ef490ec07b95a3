#pragma once
// "The embedded service": a private web service process on a free loopback port, so a fresh install
// has working leaderboards and missions. Start() returns once the service answers /healthz;
// the destructor stops it (SIGTERM, then waits; SIGKILL only if it does not end in time).

#include "platform/services/ChildProcess.h"

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace platform::services {

class EmbeddedService {
 public:
  struct Options {
    std::string executable;                    // path of the service's executable
    std::string dataDir;                       // the service's data folder (created when missing)
    std::vector<std::string> extraArgs;        // more flags for the service, one per entry
    std::string logFile;                       // the service's stdout and stderr go here; "" keeps ours
    std::chrono::milliseconds startTimeout{10000};  // longest wait for /healthz
    std::chrono::milliseconds stopTimeout{10000};   // longest wait after SIGTERM before SIGKILL
  };

  // Null with `error` when the process cannot be started, ends early or does not answer in time.
  // Call it from a thread that outlives the service (the main thread): the child is told to end
  // when the thread that started it ends, so a crashed game leaves no service behind.
  static std::unique_ptr<EmbeddedService> Start(const Options& options, std::string& error);
  ~EmbeddedService();

  EmbeddedService(const EmbeddedService&) = delete;
  EmbeddedService& operator=(const EmbeddedService&) = delete;

  const std::string& BaseUrl() const { return baseUrl; }  // "http://127.0.0.1:PORT/"
  int Port() const { return port; }
  pid_t Pid() const;

  // Stops the service now; returns its exit status (128 + signal when killed), or -1 if already stopped.
  int Stop();

 private:
  EmbeddedService(std::unique_ptr<ChildProcess> child, int port, std::chrono::milliseconds stopTimeout);

  std::unique_ptr<ChildProcess> child;             // the service's process (its pid is -1 once reaped)
  int port = 0;                                    // where it listens on 127.0.0.1
  std::string baseUrl;                             // built from port
  std::chrono::milliseconds stopTimeout{10000};    // see Options
};

}  // namespace platform::services
