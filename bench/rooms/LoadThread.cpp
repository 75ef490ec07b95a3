/*
 * Runs the connections of a group of players on one epoll thread, sending position and picture
 * messages on a schedule and timing those that come in. Each message is framed once in advance; a
 * due timer copies it to the player's output and writes the current steady time into it, and the
 * receiver subtracts that stamp from its own clock, so both ends must share one steady clock.
 * Players are added before Start, since the loop uses them without locks, and the samples are
 * settled only after Join. StopSending ends the timers while reading goes on; Stop ends the loop.
 */
#include "LoadThread.h"

#include "WsClientFraming.h"

#include "platform/rooms/RoomProtocol.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <queue>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bench::rooms {

using namespace platform::rooms;

namespace {
constexpr std::size_t kInputBytes = 512 * 1024;     // larger than any frame the relay sends
constexpr std::size_t kOutputReserve = 256 * 1024;  // what a player may have queued before its buffer grows
constexpr std::int64_t kPictureIntervalNs = 1'000'000'000;
constexpr std::int64_t kIdleWaitNs = 20'000'000;    // the longest wait, so that Stop is seen soon
constexpr std::uint8_t kStreamEvent = 0x8C, kRpcEvent = 0x8B, kError = 0x8E;

// The kernel stamps received data with the wall clock, so its waiting time has to be taken against
// this clock and not the steady one.
std::int64_t RealNowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Little-endian whatever the host's order or the pointer's alignment: bytes 10 02 00 00 (hex) give
// 16 + 512 = 528.
std::uint32_t ReadU32(const std::uint8_t* at) {
  return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[3]} << 24);
}

// The send time carried at the start of the first value (a byte array) of `values`, which begin at `at`:
// u8 count, u8 tag, u32 length, the bytes. Negative when the message does not read so.
std::int64_t StampOfValues(std::span<const std::uint8_t> message, std::size_t at) {
  // The 6 bytes before the array and the 8 of the stamp must fit: with `at` = 10 a message needs
  // at least 24 bytes.
  if (message.size() < at + 6 + sizeof(std::int64_t) || message[at] == 0 || message[at + 1] != 5) return -1;
  if (ReadU32(message.data() + at + 2) < sizeof(std::int64_t)) return -1;
  std::int64_t sent;
  std::memcpy(&sent, message.data() + at + 6, sizeof sent);
  return sent;
}

// One pending send: `due` is in steady nanoseconds and `player` an index into the players. Each
// player has one timer for positions and one for pictures.
struct Timer {
  std::int64_t due = 0;
  std::uint32_t player = 0;
  bool picture = false;
};
struct Later {
  // A priority_queue keeps its greatest element on top, so the comparison is reversed to bring up
  // the earliest due time.
  bool operator()(const Timer& a, const Timer& b) const { return a.due > b.due; }
};

// One message framed and masked for one player, with the place of its send time.
struct FramedMessage {
  std::vector<std::uint8_t> frame;
  std::size_t stampAt = 0;      // offset of the send time in `frame`
  std::size_t stampOffset = 0;  // the same, in the payload (for the mask)
};

FramedMessage Frame(const std::vector<std::uint8_t>& message, std::size_t stampInMessage, const std::uint8_t mask[4]) {
  FramedMessage framed;
  framed.frame.resize(kMaxClientFrameHeaderBytes + message.size());
  const std::size_t headerBytes = WriteClientFrameHeader(framed.frame.data(), kWsBinary, message.size(), mask);
  // Cut to the real length, because fire appends the whole vector to the output.
  framed.frame.resize(headerBytes + message.size());
  std::memcpy(framed.frame.data() + headerBytes, message.data(), message.size());
  MaskBytes(framed.frame.data() + headerBytes, message.size(), mask);
  // With a 6-byte header and the stamp at payload byte 50, the stamp is written at 56 but masked
  // as byte 50, since the mask counts from the start of the payload.
  framed.stampAt = headerBytes + stampInMessage;
  framed.stampOffset = stampInMessage;
  return framed;
}
}  // namespace

std::int64_t SteadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Bytes of `out` before `outSent` have gone to the socket; `in` keeps its full size and `inUsed`
// says how much of it holds data. `dirty` mirrors being in the list of players to flush,
// `writeArmed` whether EPOLLOUT is registered. A closed player keeps its place, because timers and
// epoll events refer to it by index.
struct LoadThread::Player {
  int fd = -1;
  std::uint8_t mask[4] = {};
  std::int64_t phaseNs = 0;
  FramedMessage position, picture;
  std::vector<std::uint8_t> out;
  std::size_t outSent = 0;
  std::vector<std::uint8_t> in;
  std::size_t inUsed = 0;
  bool writeArmed = false;
  bool dirty = false;
  bool closed = false;
};

// The atomics are how other threads reach the running loop; the rest is filled before the thread
// starts and then belongs to it.
struct LoadThread::Impl {
  Settings settings;
  int epollFd = -1;
  std::vector<std::unique_ptr<Player>> players;
  std::priority_queue<Timer, std::vector<Timer>, Later> timers;
  std::vector<std::uint32_t> dirty;
  std::atomic<bool> sending{true};
  std::atomic<bool> stopping{false};
  std::int64_t startNs = 0;
};

LoadThread::LoadThread(const Settings& settings) : impl(std::make_unique<Impl>()) {
  impl->settings = settings;
  impl->epollFd = epoll_create1(EPOLL_CLOEXEC);
}

LoadThread::~LoadThread() {
  // The loop has to be over before the sockets it uses are closed below.
  Stop();
  Join();
  for (auto& player : impl->players)
    if (player->fd >= 0) ::close(player->fd);
  ::close(impl->epollFd);
}

// Takes over `fd`, which the destructor closes.
void LoadThread::Add(int fd, const std::vector<std::uint8_t>& unread, const std::uint8_t mask[4], std::uint32_t view,
                     std::int64_t phaseNs) {
  auto player = std::make_unique<Player>();
  player->fd = fd;
  std::memcpy(player->mask, mask, sizeof player->mask);
  player->phaseNs = phaseNs;
  const std::vector<std::uint8_t> position = EncodeRoomMessage(StreamMessage{view, {RoomBytes(32, 1)}});
  // The byte array ends the message, so counting its 32 bytes back from the end finds where the
  // stamp goes.
  player->position = Frame(position, position.size() - 32, mask);
  const std::vector<std::uint8_t> picture =
      EncodeRoomMessage(RpcMessage{1, "SendSyncAvatar", RpcTarget::Other, {RoomBytes(impl->settings.pictureBytes, 0x5A)}});
  // Found the same way; `pictureBytes` has to leave room for the 8-byte stamp.
  player->picture = Frame(picture, picture.size() - impl->settings.pictureBytes, mask);
  player->out.reserve(kOutputReserve);
  player->in.resize(kInputBytes);
  std::copy(unread.begin(), unread.begin() + static_cast<std::ptrdiff_t>(std::min(unread.size(), kInputBytes)),
            player->in.begin());
  player->inUsed = std::min(unread.size(), kInputBytes);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);  // the kernel's receive time of what we read
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP;
  // The index the player gets from the push_back below; events find their player by it.
  event.data.u32 = static_cast<std::uint32_t>(impl->players.size());
  epoll_ctl(impl->epollFd, EPOLL_CTL_ADD, fd, &event);
  impl->players.push_back(std::move(player));
}

void LoadThread::Start(std::int64_t startNs) {
  impl->startNs = startNs;
  // fire's timer is popped before it is pushed again, so two entries a player are enough and the
  // heap does not allocate during the run.
  std::vector<Timer> heap;
  heap.reserve(impl->players.size() * 2 + 1);
  impl->timers = decltype(impl->timers)(Later{}, std::move(heap));
  for (std::uint32_t i = 0; i < impl->players.size(); ++i) {
    const std::int64_t phase = impl->players[i]->phaseNs;
    // With an interval of 100 ms and a phase of 250 ms, the first position is due 50 ms after the
    // start and the first picture after 250 ms.
    impl->timers.push({startNs + phase % impl->settings.positionIntervalNs, i, false});
    impl->timers.push({startNs + phase, i, true});
  }
  impl->dirty.reserve(impl->players.size());
  // Reserved ahead so that growing vectors do not disturb the timings: 16000 expected positions
  // give room for 1000 pictures and 17000 timer samples.
  const std::size_t positions = std::max<std::size_t>(impl->settings.expectedPositions, 1024);
  samples.positionUs.reserve(positions);
  samples.positionArrivalUs.reserve(positions);
  samples.timerLateUs.reserve(positions + positions / 16);
  samples.readWaitUs.reserve(positions + positions / 16);
  samples.pictureUs.reserve(positions / 16);
  samples.pictureArrivalUs.reserve(positions / 16);
  // Started last, when everything the loop uses is in place.
  thread = std::thread([this] { Run(); });
}

// Output already queued is still flushed, and messages under way are still received and counted.
void LoadThread::StopSending() { impl->sending = false; }

void LoadThread::Stop() { impl->stopping = true; }

void LoadThread::Join() {
  // The check lets Join be called twice, as the destructor may do, or without a Start.
  if (thread.joinable()) thread.join();
}

void LoadThread::Run() {
  Impl& d = *impl;
  prctl(PR_SET_TIMERSLACK, 1UL);  // waits end when asked, not up to 50 us later
  // Without a flag nothing is sampled; the message counters run either way.
  const auto measuring = [&] { return d.settings.measuring && d.settings.measuring->load(std::memory_order_relaxed); };

  const auto markDirty = [&](std::uint32_t index) {
    Player& p = *d.players[index];
    if (p.dirty) return;
    p.dirty = true;
    d.dirty.push_back(index);
  };

  // Only leaves epoll; the descriptor stays open until the destructor, so its number cannot be
  // reused meanwhile. Closes after Stop are not put down to the relay.
  const auto closePlayer = [&](Player& p) {
    if (p.closed) return;
    p.closed = true;
    epoll_ctl(d.epollFd, EPOLL_CTL_DEL, p.fd, nullptr);
    if (!d.stopping.load()) ++samples.closedByRelay;
  };

  const auto flush = [&](std::uint32_t index) {
    Player& p = *d.players[index];
    while (!p.closed && p.outSent < p.out.size()) {
      const ssize_t sent = ::send(p.fd, p.out.data() + p.outSent, p.out.size() - p.outSent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent < 0) {
        if (errno == EINTR) continue;
        // The socket is full: the rest stays in `out` until EPOLLOUT reports room.
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        closePlayer(p);
        return;
      }
      p.outSent += static_cast<std::size_t>(sent);
    }
    if (p.outSent == p.out.size()) {
      p.out.clear();
      p.outSent = 0;
    }
    const bool wantWrite = !p.out.empty();
    // EPOLLOUT is armed only while output waits; left on, it would wake the loop all the time a
    // socket has room.
    if (!p.closed && wantWrite != p.writeArmed) {
      p.writeArmed = wantWrite;
      epoll_event event{};
      event.events = EPOLLIN | EPOLLRDHUP | (wantWrite ? EPOLLOUT : 0u);
      event.data.u32 = index;
      epoll_ctl(d.epollFd, EPOLL_CTL_MOD, p.fd, &event);
    }
  };

  const auto fire = [&](const Timer& timer, std::int64_t now) {
    Player& p = *d.players[timer.player];
    if (p.closed) return;
    if (measuring()) samples.timerLateUs.push_back(static_cast<double>(now - timer.due) / 1000.0);
    const FramedMessage& message = timer.picture ? p.picture : p.position;
    const std::size_t at = p.out.size();
    p.out.insert(p.out.end(), message.frame.begin(), message.frame.end());
    // The clear stamp replaces the masked bytes of the prepared frame, and then only those 8 are
    // masked again. As `now` is taken before queueing, time spent in `out` counts as latency.
    std::memcpy(p.out.data() + at + message.stampAt, &now, sizeof now);
    MaskBytes(p.out.data() + at + message.stampAt, sizeof now, p.mask, message.stampOffset);
    ++(timer.picture ? samples.sentPictures : samples.sentPositions);
    markDirty(timer.player);
  };

  // Takes every whole frame out of the player's input. `monoNow` is when they were read, `waitedNs` how
  // long they sat in the socket before (at least: the stamp is that of the newest bytes read).
  const auto parse = [&](Player& p, std::int64_t monoNow, std::int64_t waitedNs) {
    std::size_t at = 0;
    while (!p.closed) {
      const std::span<const std::uint8_t> rest(p.in.data() + at, p.inUsed - at);
      ServerFrame header;
      const ServerFrameRead read = ReadServerFrameHeader(rest, header);
      // A frame larger than the buffer could never become whole, so the player is closed instead
      // of waiting for it.
      if (read == ServerFrameRead::ProtocolError ||
          (read == ServerFrameRead::Ready && header.headerBytes + header.length > kInputBytes)) {
        ++samples.protocolErrors;
        closePlayer(p);
        break;
      }
      if (read == ServerFrameRead::Incomplete || rest.size() - header.headerBytes < header.length) break;
      const std::span<const std::uint8_t> message = rest.subspan(header.headerBytes, static_cast<std::size_t>(header.length));
      at += header.headerBytes + message.size();
      if (header.opcode == kWsClose) {
        closePlayer(p);
        break;
      }
      if (header.opcode != kWsBinary || !header.fin) {
        // Opcodes below close carry data, so text or fragments count as errors; pings and pongs
        // are passed over.
        if (header.opcode < kWsClose) ++samples.protocolErrors;  // the relay never fragments
        continue;
      }
      if (message.size() < 2 || message[0] != kRoomProtocolVersion) {
        ++samples.protocolErrors;
        continue;
      }
      std::int64_t sent = -1;
      bool picture = false;
      if (message[1] == kStreamEvent) {
        sent = StampOfValues(message, 10);  // u32 sender, u32 view, then the values
      } else if (message[1] == kRpcEvent && message.size() >= 12) {
        // The method name's length is a little-endian u16 at byte 10: for the 14 letters of
        // "SendSyncAvatar" the values begin at 26.
        const std::size_t methodBytes = std::size_t{message[10]} | (std::size_t{message[11]} << 8);
        sent = StampOfValues(message, 12 + methodBytes);
        picture = true;
      } else {
        if (message[1] == kError) ++samples.relayErrors;
        continue;
      }
      if (sent < 0) {
        ++samples.protocolErrors;
        continue;
      }
      ++(picture ? samples.receivedPictures : samples.receivedPositions);
      if (!measuring()) continue;
      // Sent at 1,000,000 ns, read at 1,450,000 after waiting 150,000 in the socket: delivered in
      // 450 us, arrived in 300 us.
      const double deliveredUs = static_cast<double>(monoNow - sent) / 1000.0;
      const double arrivedUs = static_cast<double>(monoNow - waitedNs - sent) / 1000.0;
      (picture ? samples.pictureUs : samples.positionUs).push_back(deliveredUs);
      (picture ? samples.pictureArrivalUs : samples.positionArrivalUs).push_back(arrivedUs);
    }
    // One move per read, after all whole frames are taken, brings the partial one to the front.
    if (at > 0) {
      std::memmove(p.in.data(), p.in.data() + at, p.inUsed - at);
      p.inUsed -= at;
    }
  };

  const auto readable = [&](Player& p) {
    // parse leaves less than one frame that fits the buffer, so there is room here; a zero length
    // would make recvmsg return 0, which reads as a close.
    iovec part{p.in.data() + p.inUsed, p.in.size() - p.inUsed};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    // One receive per event: epoll is level-triggered and reports the socket again if more is
    // left, so a busy player does not hold up the others.
    const ssize_t got = ::recvmsg(p.fd, &header, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (got <= 0) return closePlayer(p);
    const std::int64_t monoNow = SteadyNowNs();
    std::int64_t waitedNs = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
        timespec queued;
        std::memcpy(&queued, CMSG_DATA(c), sizeof queued);
        // Held at 0 in case the wall clock was set back in between.
        waitedNs = std::max<std::int64_t>(0, RealNowNs() - (std::int64_t{queued.tv_sec} * 1'000'000'000 + queued.tv_nsec));
      }
    }
    if (measuring()) samples.readWaitUs.push_back(static_cast<double>(waitedNs) / 1000.0);
    p.inUsed += static_cast<std::size_t>(got);
    parse(p, monoNow, waitedNs);
  };

  // These bytes have left the socket already, so epoll would not report them.
  for (auto& player : d.players) parse(*player, SteadyNowNs(), 0);  // what came with the set-up

  epoll_event events[256];
  while (!d.stopping.load(std::memory_order_relaxed)) {
    if (d.sending.load(std::memory_order_relaxed)) {
      for (;;) {
        // Read anew each turn, so timers that fall due while others fire are taken in the same
        // round.
        const std::int64_t now = SteadyNowNs();
        if (d.timers.empty() || d.timers.top().due > now) break;
        Timer timer = d.timers.top();
        d.timers.pop();
        fire(timer, now);
        // Counted from the planned time, so lateness does not add up: due at 1000 ms and fired at
        // 1003, with a 100 ms interval, the next is due at 1100. After a stall the missed sends
        // follow at once.
        timer.due += timer.picture ? kPictureIntervalNs : d.settings.positionIntervalNs;
        d.timers.push(timer);
      }
    }
    // Flushed after all due timers, so a position and a picture due together can leave in one
    // send.
    for (const std::uint32_t index : d.dirty) {
      d.players[index]->dirty = false;
      flush(index);
    }
    d.dirty.clear();
    std::int64_t waitNs = kIdleWaitNs;
    // Once sending has stopped, the top timer stays overdue; without this check the wait would be
    // 0 and the loop would spin.
    if (d.sending.load(std::memory_order_relaxed) && !d.timers.empty())
      waitNs = std::clamp<std::int64_t>(d.timers.top().due - SteadyNowNs(), 0, kIdleWaitNs);
    const timespec timeout{static_cast<time_t>(waitNs / 1'000'000'000), static_cast<long>(waitNs % 1'000'000'000)};
    // Takes its timeout in nanoseconds, where epoll_wait's milliseconds would blur the send times.
    // A failure returns -1 and the round handles no events.
    const int ready = epoll_pwait2(d.epollFd, events, 256, &timeout, nullptr);
    for (int i = 0; i < ready; ++i) {
      const std::uint32_t index = events[i].data.u32;
      Player& p = *d.players[index];
      if (p.closed) continue;
      // Hang-ups and errors are read as well, so remaining data is taken first and recvmsg then
      // reports the end.
      if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP)) readable(p);
      if ((events[i].events & EPOLLOUT) && !p.closed) flush(index);
    }
  }
}

}  // namespace bench::rooms
