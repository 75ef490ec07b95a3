#pragma once
// One thread of the relay's load generator: an epoll loop over the sockets of its players and a heap of
// their send timers, waited for with nanosecond timeouts so that they fire on time. Every position update
// and picture carries the time it was sent; the receiver takes it back out, together with the time the
// kernel queued the bytes on its socket (a receive timestamp), so that the delivery time through the relay
// and the time this generator let the bytes wait before reading them are told apart. Sending allocates
// nothing: each player's two messages are framed and masked once, and only their send time is patched in.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace bench::rooms {

// What one thread saw. The samples (microseconds) are taken while `measuring`; the counts cover the whole run.
struct LoadSamples {
  std::vector<double> positionUs;         // sent to read by the receiver
  std::vector<double> positionArrivalUs;  // sent to queued on the receiver's socket
  std::vector<double> pictureUs, pictureArrivalUs;
  std::vector<double> timerLateUs;        // how late a send timer fired
  std::vector<double> readWaitUs;         // how long received bytes sat in the socket before this thread read them
  long sentPositions = 0, receivedPositions = 0, sentPictures = 0, receivedPictures = 0;
  long relayErrors = 0;     // Error messages from the relay
  long protocolErrors = 0;  // frames or messages this generator could not read
  long closedByRelay = 0;   // connections the relay ended while the run was on
};

class LoadThread {
 public:
  struct Settings {
    std::int64_t positionIntervalNs = 33'333'333;
    std::size_t pictureBytes = 20000;
    std::size_t expectedPositions = 0;  // samples room, so that measuring allocates nothing
    const std::atomic<bool>* measuring = nullptr;
  };
  explicit LoadThread(const Settings& settings);
  ~LoadThread();  // closes the players' sockets
  LoadThread(const LoadThread&) = delete;
  LoadThread& operator=(const LoadThread&) = delete;

  // Takes over a set-up player: its socket, what was read past its last message, its mask and its view.
  // `phaseNs` spreads the players' timers over the interval.
  void Add(int fd, const std::vector<std::uint8_t>& unread, const std::uint8_t mask[4], std::uint32_t view,
           std::int64_t phaseNs);
  void Start(std::int64_t startNs);  // the timers count from here (steady clock, nanoseconds)
  void StopSending();                // no timer fires any more; what is queued still goes out, reading goes on
  void Stop();
  void Join();
  const LoadSamples& Samples() const { return samples; }  // after Join

  struct Player;
  struct Impl;

 private:
  void Run();

  std::unique_ptr<Impl> impl;
  LoadSamples samples;
  std::thread thread;
};

std::int64_t SteadyNowNs();

}  // namespace bench::rooms
