#include "platform/rooms/WsRoomTransport.h"

#include "platform/rooms/RoomProtocol.h"

#include <utility>  // Boost 1.74's Asio needs std::exchange declared under C++20

#include <boost/asio.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>

namespace platform::rooms {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;
constexpr std::size_t kBufferBytes = 16u << 10;  // a new message buffer's first size: a live-view frame and more
constexpr std::size_t kRoomyBuffers = 8;         // buffers made that large; a flood of messages gets exact ones

namespace {
// Memory for the operations of a connection's reads, writes, timer and wake-ups: asio and Beast ask
// each completion handler where its operation's memory comes from, and these come from a few blocks
// kept here, so a running connection takes nothing from the heap. Used on the socket thread (and on
// the thread that destroys the io_context, once the socket thread has ended).
class HandlerMemory {
 public:
  void* Allocate(std::size_t size) {
    if (size <= kBlockBytes) {
      for (Block& block : blocks) {
        if (block.used) continue;
        block.used = true;
        return block.bytes;
      }
    }
    return ::operator new(size);
  }
  void Deallocate(void* memory) {
    for (Block& block : blocks) {
      if (block.bytes != memory) continue;
      block.used = false;
      return;
    }
    ::operator delete(memory);
  }

 private:
  static constexpr std::size_t kBlockBytes = 2048, kBlocks = 12;
  struct Block {
    alignas(std::max_align_t) unsigned char bytes[kBlockBytes];
    bool used = false;
  };
  Block blocks[kBlocks];
};

template <class T>
struct KeptAllocator {
  using value_type = T;
  explicit KeptAllocator(HandlerMemory* memory) : memory(memory) {}
  template <class U>
  KeptAllocator(const KeptAllocator<U>& other) : memory(other.memory) {}
  T* allocate(std::size_t n) { return static_cast<T*>(memory->Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) { memory->Deallocate(p); }
  template <class U>
  bool operator==(const KeptAllocator<U>& other) const { return memory == other.memory; }
  template <class U>
  bool operator!=(const KeptAllocator<U>& other) const { return memory != other.memory; }
  HandlerMemory* memory;
};

// A completion handler whose operations take their memory from `memory` (by its associated
// allocator, and by the older allocation hooks that some operations still ask).
template <class Function>
struct KeptHandler {
  using allocator_type = KeptAllocator<void>;
  allocator_type get_allocator() const noexcept { return allocator_type(memory); }
  template <class... Args>
  void operator()(Args&&... args) { function(std::forward<Args>(args)...); }
  friend void* asio_handler_allocate(std::size_t size, KeptHandler* handler) { return handler->memory->Allocate(size); }
  friend void asio_handler_deallocate(void* pointer, std::size_t, KeptHandler* handler) { handler->memory->Deallocate(pointer); }

  HandlerMemory* memory;
  Function function;
};
}  // namespace

struct WsRoomTransport::Loop {
  HandlerMemory memory;  // outlives the io_context, whose destruction gives its operations' memory back
  asio::io_context io{1};
  std::thread thread;
};

struct WsRoomTransport::Impl : std::enable_shared_from_this<Impl> {
  Impl(asio::io_context& io, HandlerMemory& memory)
      : io(io), memory(memory), work(asio::make_work_guard(io)), ws(io), heartbeat(io), resolver(io),
        wake(io, ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

  template <class Function>
  KeptHandler<Function> Kept(Function function) {
    return KeptHandler<Function>{&memory, std::move(function)};
  }

  // Any thread: queues a message for the socket thread, in a spare buffer when there is one, and wakes
  // it unless a wake-up is already on its way.
  void Queue(std::span<const std::uint8_t> bytes, bool text) {
    bool signal = false;
    {
      std::lock_guard lock(mutex);
      Outgoing message;
      if (!spare.empty()) {
        message = std::move(spare.back());
        spare.pop_back();
      } else if (buffersMade++ < kRoomyBuffers) {
        message.bytes.reserve(std::max(bytes.size(), kBufferBytes));  // later, larger frames fit too
      }
      message.bytes.assign(bytes.begin(), bytes.end());
      message.text = text;
      queued.push_back(std::move(message));
      signal = !wakeSent;
      wakeSent = true;
    }
    if (signal) {
      const std::uint64_t one = 1;
      (void)!::write(wake.native_handle(), &one, sizeof one);
    }
  }

  // Everything below runs on the socket thread.
  void WatchWake() {
    wake.async_wait(asio::posix::stream_descriptor::wait_read, Kept([self = shared_from_this()](beast::error_code ec) {
      if (ec) return;
      std::uint64_t count = 0;
      (void)!::read(self->wake.native_handle(), &count, sizeof count);
      {
        std::lock_guard lock(self->mutex);
        self->wakeSent = false;
      }
      self->Write();
      self->WatchWake();
    }));
  }

  void DoOpen(std::string host, std::uint16_t port, std::string path) {
    if (started) return Finish("already opened");
    started = true;
    WatchWake();
    resolver.async_resolve(host, std::to_string(port),
                           [self = shared_from_this(), host, port, path](beast::error_code ec, tcp::resolver::results_type results) {
                             if (ec) return self->Finish("cannot resolve " + host + ": " + ec.message());
                             beast::get_lowest_layer(self->ws).expires_after(std::chrono::seconds(5));
                             beast::get_lowest_layer(self->ws).async_connect(
                                 results, [self, host, port, path](beast::error_code ec, const tcp::endpoint&) {
                                   if (ec) return self->Finish("cannot connect: " + ec.message());
                                   self->Handshake(host + ":" + std::to_string(port), path);
                                 });
                           });
  }

  void Handshake(const std::string& hostPort, const std::string& path) {
    beast::get_lowest_layer(ws).expires_never();
    beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true));
    websocket::stream_base::timeout timeout = websocket::stream_base::timeout::suggested(beast::role_type::client);
    timeout.handshake_timeout = std::chrono::seconds(5);
    timeout.idle_timeout = websocket::stream_base::none();  // the heartbeat watches the relay
    ws.set_option(timeout);
    ws.binary(true);
    ws.read_message_max(8 * 1024 * 1024);
    ws.async_handshake(hostPort, path, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->Finish("handshake failed: " + ec.message());
      self->open = true;
      self->lastReceived = SteadyClock::now();
      self->Push(Event::Kind::Opened, {}, {});
      self->Read();
      self->Write();
    });
  }

  void Read() {
    ws.async_read(buffer, Kept([self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) {
        return self->Finish(ec == websocket::error::closed ? "closed by the relay" : "connection lost: " + ec.message());
      }
      self->lastReceived = SteadyClock::now();
      const auto data = self->buffer.cdata();
      const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data.data()), data.size());
      PongMessage pong;
      if (DecodeRoomMessage(bytes, pong)) {
        if (pong.token == self->pingToken) {
          self->pingMs = static_cast<int>(
              std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - self->pingSent).count());
        }
      } else {
        self->Push(Event::Kind::Message, bytes, {});
      }
      self->buffer.consume(self->buffer.size());
      self->Read();
    }));
  }

  // Takes the next batch of queued messages once the current one is written; false when none waits.
  bool NextToWrite() {
    if (writeNext < writeBatch.size()) return true;
    std::lock_guard lock(mutex);
    for (Outgoing& message : writeBatch) spare.push_back(std::move(message));
    writeBatch.clear();
    writeNext = 0;
    std::swap(writeBatch, queued);
    return !writeBatch.empty();
  }

  void Write() {
    if (writing || finished || !open) return;
    if (!NextToWrite()) {
      if (closing) DoCloseNow();
      return;
    }
    writing = true;
    const Outgoing& message = writeBatch[writeNext];
    ws.text(message.text);
    ws.async_write(asio::buffer(message.bytes), Kept([self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->writing = false;
      ++self->writeNext;
      if (ec) return self->Finish("send failed: " + ec.message());
      self->Write();
    }));
  }

  void Beat() {
    if (finished || heartbeatInterval.count() <= 0) return;
    if (SteadyClock::now() - lastReceived > heartbeatTimeout) {
      Finish("the relay stopped answering");
      return AbortSocket();
    }
    pingToken++;
    pingSent = SteadyClock::now();
    pingWriter.Restart(static_cast<std::uint8_t>(PingMessage::kType));
    PingMessage{pingToken}.Write(pingWriter);
    Queue(pingWriter.View(), false);
    heartbeat.expires_after(heartbeatInterval);
    heartbeat.async_wait(Kept([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->Beat();
    }));
  }

  void DoClose() {
    if (finished) return;
    if (!open) {
      Finish("closed");
      return AbortSocket();
    }
    closing = true;
    Write();  // closes once everything queued is written
  }

  void DoCloseNow() {
    if (closeSent) return;
    closeSent = true;
    ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
      self->Finish("closed");
      self->AbortSocket();
    });
  }

  void AbortSocket() {
    heartbeat.cancel();
    beast::error_code cancelled;
    wake.cancel(cancelled);
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws).socket().close(ignored);
  }

  void Finish(std::string reason) {
    if (finished) return;
    finished = true;
    heartbeat.cancel();
    Push(Event::Kind::Closed, {}, reason);
  }

  // Into the next spare event when there is one, reusing its memory.
  void Push(Event::Kind kind, std::span<const std::uint8_t> bytes, const std::string& reason) {
    {
      std::lock_guard lock(mutex);
      if (eventCount == events.size()) {
        Event& added = events.emplace_back();
        if (events.size() <= kRoomyBuffers) added.bytes.reserve(std::max(bytes.size(), kBufferBytes));
      }
      Event& event = events[eventCount++];
      event.kind = kind;
      event.bytes.assign(bytes.begin(), bytes.end());
      event.reason = reason;
    }
    ready.notify_all();
  }

  struct Outgoing {
    std::vector<std::uint8_t> bytes;
    bool text = false;
  };

  asio::io_context& io;
  HandlerMemory& memory;  // the loop's: where the socket operations' memory comes from
  asio::executor_work_guard<asio::io_context::executor_type> work;
  websocket::stream<beast::tcp_stream> ws;
  asio::steady_timer heartbeat;
  tcp::resolver resolver;
  beast::flat_buffer buffer;
  asio::posix::stream_descriptor wake;  // an eventfd: the game's thread queued messages
  std::vector<Outgoing> writeBatch;     // taken from `queued`, written in order
  std::size_t writeNext = 0;            // the next of writeBatch to write
  WireWriter pingWriter{static_cast<std::uint8_t>(PingMessage::kType)};
  bool started = false, open = false, writing = false, closing = false, closeSent = false, finished = false;
  std::chrono::milliseconds heartbeatInterval{0}, heartbeatTimeout{0};
  SteadyClock::time_point lastReceived, pingSent;
  std::uint32_t pingToken = 0;
  std::atomic<int> pingMs{0};
  // Shared with the game's thread.
  std::mutex mutex;
  std::condition_variable ready;
  std::vector<Event> events;         // the first eventCount not yet taken; the others spare
  std::size_t eventCount = 0;
  std::vector<Outgoing> queued;      // sent, not yet taken by the socket thread
  std::vector<Outgoing> spare;       // written, their memory kept for later messages
  std::size_t buffersMade = 0;       // outgoing buffers made so far
  bool wakeSent = false;             // the eventfd was written and not yet read
};

WsRoomTransport::WsRoomTransport() : loop(std::make_unique<Loop>()), impl(std::make_shared<Impl>(loop->io, loop->memory)) {
  loop->thread = std::thread([io = &loop->io] { io->run(); });
}

WsRoomTransport::~WsRoomTransport() {
  asio::post(loop->io, [impl = impl] {
    impl->finished = true;
    impl->AbortSocket();
    impl->resolver.cancel();
    impl->work.reset();
  });
  // Beast may keep a close-handshake timer pending for seconds: stop rather than wait for it. The
  // handlers left behind are freed with the io_context, after `impl` has let go of the state.
  asio::post(loop->io, [io = &loop->io] { io->stop(); });
  loop->thread.join();
}

void WsRoomTransport::Open(const std::string& host, std::uint16_t port, const std::string& path) {
  asio::post(impl->io, [impl = impl, host, port, path] { impl->DoOpen(host, port, path); });
}

void WsRoomTransport::Send(std::span<const std::uint8_t> bytes) { impl->Queue(bytes, false); }

void WsRoomTransport::SendText(std::string text) {
  impl->Queue(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), true);
}

void WsRoomTransport::StartHeartbeat(std::chrono::milliseconds interval, std::chrono::milliseconds timeout) {
  asio::post(impl->io, [impl = impl, interval, timeout] {
    impl->heartbeatInterval = interval;
    impl->heartbeatTimeout = timeout;
    impl->heartbeat.cancel();
    impl->Beat();
  });
}

void WsRoomTransport::StopHeartbeat() {
  asio::post(impl->io, [impl = impl] {
    impl->heartbeatInterval = std::chrono::milliseconds(0);
    impl->heartbeat.cancel();
  });
}

void WsRoomTransport::Close() {
  asio::post(impl->io, [impl = impl] { impl->DoClose(); });
}

void WsRoomTransport::Abort() {
  asio::post(impl->io, [impl = impl] { impl->AbortSocket(); });
}

std::size_t WsRoomTransport::TakeEvents(std::vector<Event>& events) {
  std::lock_guard lock(impl->mutex);
  std::swap(events, impl->events);
  return std::exchange(impl->eventCount, 0);
}

bool WsRoomTransport::WaitForQueued(const std::function<bool(const Event&)>& match, std::chrono::milliseconds timeout) {
  std::unique_lock lock(impl->mutex);
  return impl->ready.wait_for(lock, timeout, [&] {
    const auto end = impl->events.begin() + static_cast<std::ptrdiff_t>(impl->eventCount);
    return std::any_of(impl->events.begin(), end, match);
  });
}

int WsRoomTransport::PingMs() const { return impl->pingMs.load(); }

}  // namespace platform::rooms
