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

namespace fuzz {
namespace {
using server::rooms::ConnectionId;

// Input bytes become calls on one RoomHub, and this outbox checks each packet the hub sends back,
// aborting on a wrong version, a type below 0x80 or a closed receiver. The harness keeps two sets:
// ids ever opened, and ids closed by either side. Only an id in the first and not in the second
// may deliver messages. At the end the remaining clients are closed and the hub must be empty.
class CheckingOutbox : public server::rooms::RoomOutbox {
 public:
  void Send(ConnectionId to, server::rooms::RoomPacket packet) override {
    const auto& bytes = *packet.bytes;
    if (closed.count(to) || bytes.size() < 2 || bytes[0] != platform::rooms::kRoomProtocolVersion || bytes[1] < 0x80) {
      std::fprintf(stderr, "the relay sent %zu bytes (type %d) to connection %llu%s\n", bytes.size(),
                   bytes.size() > 1 ? bytes[1] : -1, static_cast<unsigned long long>(to),
                   closed.count(to) ? " after closing it" : "");
      std::abort();
    }
  }
  void Close(ConnectionId who, std::string_view) override { closed.insert(who); }
  // Filled both by the hub through Close and by the harness when a client leaves, so a late packet
  // is caught in either case.
  std::set<ConnectionId> closed;
};
}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (platform::base::SetLogQuiet(true), true);
  (void)quiet;
  server::rooms::RoomServerSettings settings;
  settings.maxMessageBytes = 4096;
  // One fewer than the four connections, so the room limit can be reached.
  settings.maxRooms = 3;
  settings.quiet = true;
  fuzz::CheckingOutbox outbox;
  server::rooms::RoomHub hub(settings, outbox, 7);
  auto now = server::rooms::RoomHub::Clock::time_point{} + std::chrono::hours(1);
  std::set<server::rooms::ConnectionId> open;
  fuzz::FuzzInput input(data, size);
  for (int step = 0; step < 256 && !input.Empty(); ++step) {
    const std::uint8_t op = input.Byte();
    // Bits 4 and 5 pick the connection, 1 to 4, while the whole byte modulo 9 picks the event:
    // 0x25 is connection 3 and event 1. Bit 6 stays free for the variants below.
    const server::rooms::ConnectionId id = (op >> 4) % 4 + 1;
    auto deliver = [&](const std::vector<std::uint8_t>& bytes, bool binary = true) {
      if (open.count(id) && !outbox.closed.count(id)) hub.Receive(id, bytes, binary, now);
    };
    switch (op % 9) {
      case 0:
        // Ids are never removed from this set, so each connection opens at most once per run and a
        // closed one does not come back.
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
        // Kinds 0 to 12, all below 0x80, the range the relay uses for its own messages.
        std::vector<std::uint8_t> bytes = {platform::rooms::kRoomProtocolVersion, static_cast<std::uint8_t>(input.Byte() % 13)};
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        deliver(bytes);
        break;
      }
      case 3:
        if (open.count(id) && !outbox.closed.count(id)) {
          hub.Closed(id, (op & 0x40) != 0);
          // Marked only after the hub has been told, so packets sent to this id during that call
          // still pass; later ones abort.
          outbox.closed.insert(id);
        }
        break;
      case 4:
        // At most 255 * 20 = 5100 ms a step. The hub learns of the new time only with the next
        // call that passes it.
        now += std::chrono::milliseconds(input.Byte() * 20);
        break;
      case 5:
        deliver(platform::rooms::EncodeRoomMessage(
            platform::rooms::HelloMessage{op & 0x40 ? "v1.0" : std::string(input.Take(input.Byte() % 16)),
                                   std::string(input.Take(input.Byte() % 32))}));
        break;
      case 6:
        deliver(platform::rooms::EncodeRoomMessage(
            platform::rooms::CreateRoomMessage{std::string(input.Take(input.Byte() % 16)), input.Byte()}));
        break;
      case 7:
        if (op & 0x40) {
          deliver(platform::rooms::EncodeRoomMessage(platform::rooms::JoinRandomMessage{}));
        } else {
          deliver(platform::rooms::EncodeRoomMessage(platform::rooms::JoinRoomMessage{std::string(input.Take(input.Byte() % 16))}));
        }
        break;
      case 8: {
        platform::rooms::RpcMessage rpc;
        rpc.view = input.Byte() % 2 ? 1 : static_cast<std::uint32_t>(input.Byte()) * 1000 + input.Byte();
        rpc.method = std::string(input.Take(input.Byte() % 16));
        rpc.target = static_cast<platform::rooms::RpcTarget>(input.Byte() % 4);
        rpc.args.emplace_back(std::string(input.Take(input.Byte())));
        deliver(platform::rooms::EncodeRoomMessage(rpc));
        break;
      }
    }
  }
  for (server::rooms::ConnectionId id : open) {
    if (!outbox.closed.count(id)) hub.Closed(id, true);
  }
  // Connections the hub closed itself were skipped above, so this also requires that it forgot
  // them without a Closed call.
  if (hub.ConnectionCount() != 0 || hub.RoomCount() != 0) {
    std::fprintf(stderr, "%zu connections and %zu rooms outlive every client\n", hub.ConnectionCount(), hub.RoomCount());
    std::abort();
  }
  return 0;
}
