#include "server/rooms/RelayShard.h"

#include "platform/base/Log.h"
#include "server/rooms/BufferPool.h"
#include "server/rooms/RoomHub.h"
#include "server/rooms/SendQueue.h"
#include "server/rooms/WsServerFraming.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <random>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::rooms {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

bool RelayShared::BeginHandshake(const std::string& address) {
  const std::lock_guard lock(handshakeMutex);
  std::uint32_t& count = handshakesByAddress[address];
  if (handshakes.load() >= settings.maxHandshakes || count >= settings.maxHandshakesPerAddress) {
    if (count == 0) handshakesByAddress.erase(address);
    return false;
  }
  ++count;
  ++handshakes;
  return true;
}

void RelayShared::EndHandshake(const std::string& address) {
  const std::lock_guard lock(handshakeMutex);
  const auto it = handshakesByAddress.find(address);
  if (it == handshakesByAddress.end()) return;
  if (--it->second == 0) handshakesByAddress.erase(it);
  --handshakes;
}

namespace {
constexpr auto kHandshakeTimeout = 5s;
constexpr auto kSweepInterval = 50ms;
constexpr auto kAcceptBackoff = 100ms;
constexpr std::size_t kReadChunk = 256 * 1024;  // one read takes up to this much of what the socket holds
constexpr int kMaxGather = 64;                  // frames in one write
constexpr char kServerName[] = "plovantix-rooms";
// epoll tags: a connection's handle (its slot and that slot's generation, both from 1), or one of these.
constexpr std::uint64_t kWakeTag = 0;
constexpr std::uint64_t kListenTag = ~std::uint64_t{0};
}  // namespace

struct RelayShard::Connection {
  enum class State {
    Handshake,  // reading the upgrade request
    Open,       // the hub knows it
    Closing,    // the last bytes are queued; nothing read is looked at any more
    Draining,   // those bytes are out and our side is shut; waiting for the peer's end
  };
  int fd = -1;
  ConnectionId id = 0;
  std::uint64_t handle = 0;  // where this thread finds it without a lookup by id (see Impl::Resolve)
  std::string address;
  State state = State::Handshake;
  bool countedHandshake = false;
  bool countedEstablished = false;
  bool writeArmed = false;     // EPOLLOUT is asked for
  bool dirty = false;          // in the list of connections to write at the end of this turn
  bool dropped = false;        // to be forgotten at the end of this turn
  std::unique_ptr<RoomArrival> moving;  // set while the hub hands it to another thread
  std::uint32_t moveTo = 0;
  std::vector<std::uint8_t> input;      // bytes read but not yet a whole frame
  std::vector<std::uint8_t> message;    // a fragmented message being put together
  std::uint8_t messageOpcode = 0;
  bool inMessage = false;
  SendQueue output;
  Clock::time_point lastRead;
  Clock::time_point deadline;  // of the handshake, or of the grace a closing connection gets
};

struct RelayShard::Incoming {
  std::unique_ptr<Connection> connection;
  std::unique_ptr<RoomArrival> arrival;  // set when it moves to its room
};

struct RelayShard::Impl : RoomOutbox {
  Impl(RelayShared& shared, std::uint32_t index, int listenFd)
      : shared(shared), settings(shared.settings), index(index), listenFd(listenFd),
        hub(shared.settings, *this, std::random_device{}(), shared.directory, index),
        readBuffer(kReadChunk) {
    epollFd = epoll_create1(EPOLL_CLOEXEC);
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kWakeTag;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &event);
    if (listenFd >= 0) ArmListener(true);
  }

  ~Impl() override {
    for (auto& [id, connection] : connections) ::close(connection->fd);
    std::lock_guard lock(inboxMutex);
    for (auto& incoming : inbox) ::close(incoming->connection->fd);
    ::close(wakeFd);
    ::close(epollFd);
  }

  // --- RoomOutbox: called by the hub on this thread -------------------------------------------------
  void Send(ConnectionId to, RoomPacket packet) override {
    const auto it = connections.find(to);
    if (it == connections.end()) return;
    Connection& c = *it->second;
    if (c.state != Connection::State::Open || c.moving) return;
    std::uint8_t header[10];
    const std::size_t headerBytes = rooms::WriteFrameHeader(header, rooms::kBinary, packet.bytes->size());
    // A stream update replaces an older one of its view only while the client is behind (its socket took
    // no more last time): two updates that merely arrived in one turn both go out at its end.
    c.output.Push(pool, {header, headerBytes}, *packet.bytes, packet.streamView, c.writeArmed);
    if (c.output.ChargedBytes() > settings.maxQueuedBytes) {
      // A reader this far behind is as good as gone; the hub may be walking a room right now, so it
      // hears of it at the end of this turn.
      platform::base::Log(platform::base::LogLevel::Info, "rooms: closing a client that stopped reading");
      c.output.Clear(pool);
      c.state = Connection::State::Closing;
      c.dropped = true;
      drops.push_back(c.id);
      return;
    }
    MarkDirty(c);
  }

  void Close(ConnectionId who, std::string_view) override {
    const auto it = connections.find(who);
    if (it == connections.end()) return;
    Connection& c = *it->second;
    if (c.state != Connection::State::Open) return;
    StartClosing(c, 1008);  // policy violation: the Error message before it says which
  }

  void Move(ConnectionId who, std::uint32_t shard, std::unique_ptr<RoomArrival> arrival) override {
    const auto it = connections.find(who);
    if (it == connections.end()) return;
    it->second->moving = std::move(arrival);
    it->second->moveTo = shard;
  }

  // --- the loop ---------------------------------------------------------------------------------------
  void Run() {
    epoll_event events[256];
    nextSweep = Clock::now() + kSweepInterval;
    while (!stopping.load()) {
      const auto now = Clock::now();
      auto wakeAt = nextSweep;
      if (acceptPausedUntil && *acceptPausedUntil < wakeAt) wakeAt = *acceptPausedUntil;
      const int timeoutMs = !dirtyList.empty() ? 0 : static_cast<int>(std::max<std::int64_t>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - now).count() + 1));
      const int ready = epoll_wait(epollFd, events, 256, timeoutMs);
      const auto turn = Clock::now();
      for (int i = 0; i < ready; ++i) {
        const std::uint64_t tag = events[i].data.u64;
        if (tag == kWakeTag) {
          std::uint64_t ignored;
          (void)!::read(wakeFd, &ignored, sizeof ignored);
          TakeInbox(turn);
        } else if (tag == kListenTag) {
          AcceptSome(turn);
        } else {
          Connection* c = Resolve(tag);
          if (!c) continue;  // ended or moved earlier in this turn
          if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) Readable(*c, turn);
          if ((events[i].events & EPOLLOUT) && Resolve(tag) == c) MarkDirty(*c);
        }
        Settle(turn);
      }
      if (acceptPausedUntil && turn >= *acceptPausedUntil) {
        acceptPausedUntil.reset();
        ArmListener(true);
      }
      if (turn >= nextSweep) {
        Sweep(turn);
        nextSweep = turn + kSweepInterval;
      }
      Settle(turn);
      FlushAll(turn);
    }
  }

  void ArmListener(bool on) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenTag;
    epoll_ctl(epollFd, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, listenFd, &event);
  }

  void AcceptSome(Clock::time_point now) {
    for (int i = 0; i < 64; ++i) {
      sockaddr_storage peer{};
      socklen_t length = sizeof peer;
      const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          // Out of descriptors: the waiting connections stay in the backlog while the ones we have are
          // served; trying again at once would only spin.
          if (!acceptLogged)
            platform::base::LogF(platform::base::LogLevel::Warning, "rooms: cannot accept (%s); pausing new connections",
                           std::strerror(errno));
          acceptLogged = true;
          ArmListener(false);
          acceptPausedUntil = now + kAcceptBackoff;
          return;
        }
        continue;  // the peer gave up already, and the like
      }
      acceptLogged = false;
      std::string address = AddressOf(peer);
      if (!shared.BeginHandshake(address)) {
        ::close(fd);  // too many handshakes under way, from that address or all told
        continue;
      }
      const int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      auto connection = std::make_unique<Connection>();
      connection->fd = fd;
      connection->id = shared.nextConnectionId++;
      connection->address = std::move(address);
      connection->countedHandshake = true;
      connection->lastRead = now;
      connection->deadline = now + kHandshakeTimeout;
      auto incoming = std::make_unique<Incoming>();
      incoming->connection = std::move(connection);
      RelayShard* target = shared.shards[nextShard++ % shared.shards.size()];
      if (target->impl.get() == this) Adopt(std::move(incoming), now);
      else target->Hand(std::move(incoming));
    }
  }

  static std::string AddressOf(const sockaddr_storage& peer) {
    if (peer.ss_family == AF_INET) {
      const auto& in = reinterpret_cast<const sockaddr_in&>(peer);
      return std::string(reinterpret_cast<const char*>(&in.sin_addr), sizeof in.sin_addr);
    }
    if (peer.ss_family == AF_INET6) {
      const auto& in6 = reinterpret_cast<const sockaddr_in6&>(peer);
      return std::string(reinterpret_cast<const char*>(&in6.sin6_addr), 8);  // a /64 counts as one address
    }
    return {};
  }

  void HandFromOutside(std::unique_ptr<Incoming> incoming) {
    {
      std::lock_guard lock(inboxMutex);
      inbox.push_back(std::move(incoming));
    }
    const std::uint64_t one = 1;
    (void)!::write(wakeFd, &one, sizeof one);
  }

  void TakeInbox(Clock::time_point now) {
    std::vector<std::unique_ptr<Incoming>> taken;
    {
      std::lock_guard lock(inboxMutex);
      taken.swap(inbox);
    }
    for (auto& incoming : taken) Adopt(std::move(incoming), now);
  }

  void Adopt(std::unique_ptr<Incoming> incoming, Clock::time_point now) {
    Connection* c = incoming->connection.get();
    connections.emplace(c->id, std::move(incoming->connection));
    TakeSlot(*c);
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.u64 = c->handle;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, c->fd, &event);
    c->writeArmed = false;
    if (incoming->arrival) {
      hub.Arrive(c->id, std::move(incoming->arrival));
      Parse(*c, now);  // what it sent after its join, read on the other thread
    }
    if (!c->output.Empty()) MarkDirty(*c);
  }

  void MarkDirty(Connection& c) {
    if (c.dirty) return;
    c.dirty = true;
    dirtyList.push_back(c.handle);
  }

  // Each connection of this thread has a slot; epoll events and the list of connections to write name it
  // by slot and generation, so that finding it is an index, and a slot given up and taken again within a
  // turn (a connection ended or moved) is not mistaken for its new holder.
  void TakeSlot(Connection& c) {
    std::uint32_t slot;
    if (!freeSlots.empty()) {
      slot = freeSlots.back();
      freeSlots.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(slots.size());
      slots.push_back({});
    }
    slots[slot].connection = &c;
    c.handle = (std::uint64_t{slots[slot].generation} << 32) | slot;
  }

  void ReleaseSlot(Connection& c) {
    const std::uint32_t slot = static_cast<std::uint32_t>(c.handle);
    if (c.handle == 0 || slot >= slots.size() || slots[slot].connection != &c) return;
    slots[slot].connection = nullptr;
    if (++slots[slot].generation == 0) slots[slot].generation = 1;  // 0 stays the wake tag's
    freeSlots.push_back(slot);
    c.handle = 0;
  }

  Connection* Resolve(std::uint64_t handle) const {
    const std::uint32_t slot = static_cast<std::uint32_t>(handle);
    if (slot >= slots.size()) return nullptr;
    const Slot& entry = slots[slot];
    return entry.generation == static_cast<std::uint32_t>(handle >> 32) ? entry.connection : nullptr;
  }

  // --- reading ------------------------------------------------------------------------------------------
  void Readable(Connection& c, Clock::time_point now) {
    const ssize_t got = ::recv(c.fd, readBuffer.data(), readBuffer.size(), 0);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      return End(c, true);  // the peer went away without a close frame, or the socket broke
    }
    if (got < 0) return;
    if (c.state == Connection::State::Closing || c.state == Connection::State::Draining) return;  // not looked at
    c.lastRead = now;
    c.input.insert(c.input.end(), readBuffer.begin(), readBuffer.begin() + got);
    if (c.state == Connection::State::Handshake) return Handshake(c, now);
    Parse(c, now);
  }

  void Handshake(Connection& c, Clock::time_point now) {
    const std::string_view text(reinterpret_cast<const char*>(c.input.data()), c.input.size());
    rooms::Handshake handshake = rooms::ReadHandshake(text, kServerName);
    if (handshake.kind == rooms::Handshake::Kind::Incomplete) return;
    EndHandshakeCount(c);
    const auto raw = [&](const std::string& bytes) {
      c.output.Push(pool, {}, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    };
    if (handshake.kind == rooms::Handshake::Kind::Refused || shared.established.load() >= settings.maxConnections) {
      raw(handshake.kind == rooms::Handshake::Kind::Refused
              ? handshake.response
              : std::string("HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n"));
      c.input.clear();
      c.state = Connection::State::Closing;
      c.deadline = now + std::chrono::milliseconds(settings.closeGraceMs);
      MarkDirty(c);
      return;
    }
    raw(handshake.response);
    ++shared.established;
    c.countedEstablished = true;
    c.state = Connection::State::Open;
    c.input.erase(c.input.begin(), c.input.begin() + static_cast<std::ptrdiff_t>(handshake.consumed));
    hub.Open(c.id, now);
    MarkDirty(c);
    Parse(c, now);
  }

  void EndHandshakeCount(Connection& c) {
    if (!c.countedHandshake) return;
    c.countedHandshake = false;
    shared.EndHandshake(c.address);
  }

  // Takes every whole frame out of the input, as long as the connection is open and stays here.
  void Parse(Connection& c, Clock::time_point now) {
    std::size_t at = 0;
    while (c.state == Connection::State::Open && !c.moving && !c.dropped) {
      const std::span<std::uint8_t> rest(c.input.data() + at, c.input.size() - at);
      rooms::FrameHeader header;
      const rooms::FrameRead read = rooms::ReadFrameHeader(rest, header);
      if (read == rooms::FrameRead::Incomplete) break;
      if (read == rooms::FrameRead::ProtocolError) {
        Fail(c, 1002);
        break;
      }
      const bool control = header.opcode >= rooms::kClose;
      if (!control && header.length + (c.inMessage ? c.message.size() : 0) > settings.maxMessageBytes) {
        Fail(c, 1009);  // too big
        break;
      }
      if (rest.size() - header.headerBytes < header.length) break;  // the rest has not arrived yet
      std::uint8_t* payload = rest.data() + header.headerBytes;
      const std::size_t length = static_cast<std::size_t>(header.length);
      rooms::Unmask(payload, length, header.mask);
      at += header.headerBytes + length;
      if (control) {
        Control(c, header.opcode, payload, length);
        continue;
      }
      if ((header.opcode == rooms::kContinuation) != c.inMessage) {
        Fail(c, 1002);  // a continuation with nothing to continue, or a new message inside another
        break;
      }
      if (header.fin && !c.inMessage) {
        Deliver(c, {payload, length}, header.opcode == rooms::kBinary, now);
        continue;
      }
      if (!c.inMessage) c.messageOpcode = header.opcode;
      c.inMessage = true;
      c.message.insert(c.message.end(), payload, payload + length);
      if (header.fin) {
        c.inMessage = false;
        Deliver(c, c.message, c.messageOpcode == rooms::kBinary, now);
        std::vector<std::uint8_t>().swap(c.message);
      }
    }
    if (c.state != Connection::State::Open || c.dropped) {
      std::vector<std::uint8_t>().swap(c.input);
      return;
    }
    c.input.erase(c.input.begin(), c.input.begin() + static_cast<std::ptrdiff_t>(at));
    if (c.input.empty() && c.input.capacity() > 16 * 1024) std::vector<std::uint8_t>().swap(c.input);  // idle ones hold little
    if (c.moving) moves.push_back(c.id);
  }

  void Deliver(Connection& c, std::span<const std::uint8_t> data, bool binary, Clock::time_point now) {
    hub.Receive(c.id, data, binary, now);
  }

  void Control(Connection& c, std::uint8_t opcode, const std::uint8_t* payload, std::size_t length) {
    if (opcode == rooms::kPing) {
      std::uint8_t header[10];
      const std::size_t headerBytes = rooms::WriteFrameHeader(header, rooms::kPong, length);
      c.output.Push(pool, {header, headerBytes}, {payload, length});
      MarkDirty(c);
    } else if (opcode == rooms::kClose) {
      hub.Closed(c.id, false);  // a clean goodbye
      StartClosing(c, 1000);
    }
  }

  void Fail(Connection& c, std::uint16_t code) {
    hub.Closed(c.id, true);
    StartClosing(c, code);
  }

  // Queues the close frame; from now on nothing the client sends is read, and the connection ends once
  // the frame is out and the client has gone, or after the grace, whichever comes first.
  void StartClosing(Connection& c, std::uint16_t code) {
    if (c.state != Connection::State::Open) return;
    c.state = Connection::State::Closing;
    c.deadline = Clock::now() + std::chrono::milliseconds(settings.closeGraceMs);
    const std::uint8_t body[2] = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
    std::uint8_t header[10];
    const std::size_t headerBytes = rooms::WriteFrameHeader(header, rooms::kClose, sizeof body);
    c.output.Push(pool, {header, headerBytes}, {body, sizeof body});
    MarkDirty(c);
  }

  // --- writing ------------------------------------------------------------------------------------------
  void FlushAll(Clock::time_point now) {
    // Ending a connection can queue messages for others (the player left); those go out in this turn too.
    for (int round = 0; round < 4 && !dirtyList.empty(); ++round) {
      flushing.swap(dirtyList);
      for (const std::uint64_t handle : flushing) {
        Connection* c = Resolve(handle);
        if (!c) continue;
        c->dirty = false;
        Flush(*c, now);
      }
      flushing.clear();
      Settle(now);
    }
  }

  void Flush(Connection& c, Clock::time_point now) {
    if (c.dropped || c.state == Connection::State::Draining) return;
    while (!c.output.Empty()) {
      iovec parts[kMaxGather];
      const int used = c.output.Gather(parts, kMaxGather);
      if (used == 0) {
        c.output.Consumed(pool, 0);
        continue;
      }
      msghdr header{};
      header.msg_iov = parts;
      header.msg_iovlen = static_cast<std::size_t>(used);
      const ssize_t sent = ::sendmsg(c.fd, &header, MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        if (errno == EINTR) continue;
        return End(c, true);
      }
      c.output.Consumed(pool, static_cast<std::size_t>(sent));
    }
    const bool wantWrite = !c.output.Empty();
    if (wantWrite != c.writeArmed) {
      c.writeArmed = wantWrite;
      epoll_event event{};
      event.events = EPOLLIN | EPOLLRDHUP | (wantWrite ? EPOLLOUT : 0u);
      event.data.u64 = c.handle;
      epoll_ctl(epollFd, EPOLL_CTL_MOD, c.fd, &event);
    }
    if (!wantWrite && c.state == Connection::State::Closing) {
      ::shutdown(c.fd, SHUT_WR);  // our last frame is out; the client's end closes the socket
      c.state = Connection::State::Draining;
    }
    (void)now;
  }

  // --- ending -------------------------------------------------------------------------------------------
  // The socket is done with: the hub forgets the connection (if it still knows it) and it is closed.
  void End(Connection& c, bool dropped) {
    if (c.state == Connection::State::Open && !c.dropped) hub.Closed(c.id, dropped);
    c.state = Connection::State::Draining;
    c.dropped = true;
    drops.push_back(c.id);
  }

  // After each event: connections the hub dropped or that ended are closed, movers handed on.
  void Settle(Clock::time_point now) {
    while (!drops.empty() || !moves.empty()) {
      std::vector<ConnectionId> dropping, moving;
      dropping.swap(drops);
      moving.swap(moves);
      for (const ConnectionId id : dropping) {
        const auto it = connections.find(id);
        if (it == connections.end()) continue;
        Connection& c = *it->second;
        if (c.state == Connection::State::Closing && !c.moving && c.dropped) hub.Closed(c.id, true);  // slow reader
        Forget(it);
      }
      for (const ConnectionId id : moving) {
        const auto it = connections.find(id);
        if (it == connections.end() || !it->second->moving) continue;
        epoll_ctl(epollFd, EPOLL_CTL_DEL, it->second->fd, nullptr);
        auto incoming = std::make_unique<Incoming>();
        incoming->arrival = std::move(it->second->moving);
        const std::uint32_t target = it->second->moveTo;
        ReleaseSlot(*it->second);
        incoming->connection = std::move(it->second);
        incoming->connection->dirty = false;
        connections.erase(it);
        shared.shards[target]->Hand(std::move(incoming));
      }
    }
    (void)now;
  }

  void Forget(std::unordered_map<ConnectionId, std::unique_ptr<Connection>>::iterator it) {
    Connection& c = *it->second;
    EndHandshakeCount(c);
    if (c.countedEstablished) --shared.established;
    c.output.Clear(pool);
    ::close(c.fd);
    ReleaseSlot(c);
    connections.erase(it);
  }

  // Timers, every few tens of milliseconds: handshakes that take too long, silent clients, closing
  // connections whose grace is over (whether they read or not).
  void Sweep(Clock::time_point now) {
    const auto silence = std::chrono::milliseconds(settings.timeoutMs);
    for (auto& [id, connection] : connections) {
      Connection& c = *connection;
      if (c.dropped) continue;
      switch (c.state) {
        case Connection::State::Handshake:
          if (now >= c.deadline) End(c, true);
          break;
        case Connection::State::Open:
          if (now - c.lastRead >= silence) End(c, true);
          break;
        case Connection::State::Closing:
        case Connection::State::Draining:
          if (now >= c.deadline) End(c, true);
          break;
      }
    }
  }

  RelayShared& shared;
  const RoomServerSettings& settings;
  std::uint32_t index = 0;
  int listenFd = -1;
  RoomHub hub;
  BufferPool pool;
  std::vector<std::uint8_t> readBuffer;
  int epollFd = -1, wakeFd = -1;
  std::atomic<bool> stopping{false};
  std::unordered_map<ConnectionId, std::unique_ptr<Connection>> connections;
  struct Slot {
    Connection* connection = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots;  // by slot number; a connection's handle names one
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint64_t> dirtyList, flushing;  // handles
  std::vector<ConnectionId> drops, moves;
  std::mutex inboxMutex;
  std::vector<std::unique_ptr<Incoming>> inbox;
  std::size_t nextShard = 0;
  Clock::time_point nextSweep;
  std::optional<Clock::time_point> acceptPausedUntil;
  bool acceptLogged = false;
};

RelayShard::RelayShard(RelayShared& shared, std::uint32_t index, int listenFd)
    : impl(std::make_unique<Impl>(shared, index, listenFd)) {}

RelayShard::~RelayShard() {
  Stop();
  Join();
}

void RelayShard::Start() {
  thread = std::thread([this] { impl->Run(); });
}

void RelayShard::Stop() {
  impl->stopping = true;
  const std::uint64_t one = 1;
  (void)!::write(impl->wakeFd, &one, sizeof one);
}

void RelayShard::Join() {
  if (thread.joinable()) thread.join();
}

void RelayShard::Hand(std::unique_ptr<Incoming> incoming) { impl->HandFromOutside(std::move(incoming)); }

}  // namespace server::rooms
