#pragma once
// A room relay of the game's own on the loopback address, so that two games on one machine can race
// with nothing set up: started only when nothing answers at its address, never a second one, and
// stopped with the game (also when the game is killed: see ChildProcess).

#include "platform/services/ChildProcess.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::services {

class LocalRelay {
 public:
  struct Options {
    std::string executable;                          // path of the relay's executable
    std::uint16_t port = 0;                          // where it listens on 127.0.0.1
    std::string logFile;                             // its stdout and stderr; "" keeps ours
    std::chrono::milliseconds startTimeout{5000};    // longest wait for it to answer
    std::chrono::milliseconds stopTimeout{3000};     // longest wait after SIGTERM before SIGKILL
  };

  // True when something takes a connection on 127.0.0.1:port within `timeout`.
  static bool Answers(std::uint16_t port, std::chrono::milliseconds timeout);
  // Null when a relay answers there already (`error` stays empty: that one serves), and null with
  // `error` when this one cannot be started or does not answer in time.
  static std::unique_ptr<LocalRelay> StartUnlessAnswering(const Options& options, std::string& error);
  ~LocalRelay();

  LocalRelay(const LocalRelay&) = delete;
  LocalRelay& operator=(const LocalRelay&) = delete;

  std::uint16_t Port() const { return port; }
  pid_t Pid() const { return child->Pid(); }
  int Stop();  // exit status, or -1 when stopped already

 private:
  LocalRelay(std::unique_ptr<ChildProcess> child, std::uint16_t port, std::chrono::milliseconds stopTimeout)
      : child(std::move(child)), port(port), stopTimeout(stopTimeout) {}

  std::unique_ptr<ChildProcess> child;
  std::uint16_t port = 0;
  std::chrono::milliseconds stopTimeout{3000};
};

}  // namespace platform::services
