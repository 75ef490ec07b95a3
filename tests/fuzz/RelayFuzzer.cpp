// The relay's room logic under hostile clients: the input is a sequence of events on up to four
// connections (opened, a message arrives, closed, time passes, and a few well-formed requests that
// take a client into a room). Every message the relay sends is one of its own, and a connection it
// has closed hears nothing more.
#include "platform/base/Log.h"
#include "server/rooms/RoomHub.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {
using server::ConnectionId;

class CheckingOutbox : public server::RoomOutbox {
 public:
  void Send(ConnectionId to, server::RoomPacket packet) override {
    const auto& bytes = *packet.bytes;
    if (closed.count(to) || bytes.size() < 2 || bytes[0] != platform::kRoomProtocolVersion || bytes[1] < 0x80) {
      std::fprintf(stderr, "the relay sent %zu bytes (type %d) to connection %llu%s\n", bytes.size(),
                   bytes.size() > 1 ? bytes[1] : -1, static_cast<unsigned long long>(to),
                   closed.count(to) ? " after closing it" : "");
      std::abort();
    }
  }
  void Close(ConnectionId who, std::string_view) override { closed.insert(who); }
  std::set<ConnectionId> closed;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (platform::SetLogQuiet(true), true);
  (void)quiet;
  server::RoomServerSettings settings;
  settings.maxMessageBytes = 4096;
  settings.maxRooms = 3;
  settings.quiet = true;
  CheckingOutbox outbox;
  server::RoomHub hub(settings, outbox, 7);
  auto now = server::RoomHub::Clock::time_point{} + std::chrono::hours(1);
  std::set<ConnectionId> open;
  fuzz::FuzzInput input(data, size);
  for (int step = 0; step < 256 && !input.Empty(); ++step) {
    const std::uint8_t op = input.Byte();
    const ConnectionId id = (op >> 4) % 4 + 1;
    auto deliver = [&](const std::vector<std::uint8_t>& bytes, bool binary = true) {
      if (open.count(id) && !outbox.closed.count(id)) hub.Receive(id, bytes, binary, now);
    };
    switch (op % 9) {
      case 0:
        if (!open.count(id)) {
          open.insert(id);
          hub.Open(id, now);
        }
        break;
      case 1: {
        const std::string_view raw = input.Take(input.Byte());
        deliver(std::vector<std::uint8_t>(raw.begin(), raw.end()), (op & 0x40) == 0);
        break;
      }
      case 2: {  // a message of a known kind with any body
        const std::string_view raw = input.Take(input.Byte());
        std::vector<std::uint8_t> bytes = {platform::kRoomProtocolVersion, static_cast<std::uint8_t>(input.Byte() % 13)};
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        deliver(bytes);
        break;
      }
      case 3:
        if (open.count(id) && !outbox.closed.count(id)) {
          hub.Closed(id, (op & 0x40) != 0);
          outbox.closed.insert(id);
        }
        break;
      case 4:
        now += std::chrono::milliseconds(input.Byte() * 20);
        break;
      case 5:
        deliver(platform::EncodeRoomMessage(
            platform::HelloMessage{op & 0x40 ? "v1.0" : std::string(input.Take(input.Byte() % 16)),
                                   std::string(input.Take(input.Byte() % 32))}));
        break;
      case 6:
        deliver(platform::EncodeRoomMessage(
            platform::CreateRoomMessage{std::string(input.Take(input.Byte() % 16)), input.Byte()}));
        break;
      case 7:
        if (op & 0x40) {
          deliver(platform::EncodeRoomMessage(platform::JoinRandomMessage{}));
        } else {
          deliver(platform::EncodeRoomMessage(platform::JoinRoomMessage{std::string(input.Take(input.Byte() % 16))}));
        }
        break;
      case 8: {
        platform::RpcMessage rpc;
        rpc.view = input.Byte() % 2 ? 1 : static_cast<std::uint32_t>(input.Byte()) * 1000 + input.Byte();
        rpc.method = std::string(input.Take(input.Byte() % 16));
        rpc.target = static_cast<platform::RpcTarget>(input.Byte() % 4);
        rpc.args.emplace_back(std::string(input.Take(input.Byte())));
        deliver(platform::EncodeRoomMessage(rpc));
        break;
      }
    }
  }
  for (ConnectionId id : open) {
    if (!outbox.closed.count(id)) hub.Closed(id, true);
  }
  if (hub.ConnectionCount() != 0 || hub.RoomCount() != 0) {
    std::fprintf(stderr, "%zu connections and %zu rooms outlive every client\n", hub.ConnectionCount(), hub.RoomCount());
    std::abort();
  }
  return 0;
}
