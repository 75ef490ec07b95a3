// The room client taking whatever a relay (or someone posing as one) sends: the input is a sequence of
// socket events (opened, a message, closed), of well-formed relay answers that take the client into a
// room, and of the game's own calls, each followed by a poll. Nothing a relay sends can break it.
#include "platform/base/Log.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomStream.h"
#include "platform/rooms/RoomTransport.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace fuzz {
namespace {
using namespace platform::rooms;

// The socket: events are queued by the harness and handed over at the next poll.
class ScriptedTransport : public RoomTransport {
 public:
  // The harness cannot reach the transport the client owns, so the constructor points the
  // harness's queue pointer at this object's events. The newest transport takes the pointer over.
  explicit ScriptedTransport(std::vector<Event>*& queue) : slot(queue) { slot = &events; }
  ~ScriptedTransport() override {
    // Clears the pointer only while it is still this object's own. If a replacement was built
    // first, the pointer already belongs to it and must stay.
    if (slot == &events) slot = nullptr;
  }
  void Open(const std::string&, std::uint16_t, const std::string&) override {}
  void Send(std::span<const std::uint8_t> bytes) override {
    // Client messages carry types below 0x80; the relay's start above that, so a type from the
    // wrong half aborts the run.
    if (bytes.size() < 2 || bytes[0] != kRoomProtocolVersion || bytes[1] >= 0x80) {
      std::fprintf(stderr, "the client sent %zu bytes that are not a client message\n", bytes.size());
      std::abort();
    }
  }
  void StartHeartbeat(std::chrono::milliseconds, std::chrono::milliseconds) override {}
  // Closing is reported like any socket event, through the queue, so the client hears of it when
  // it next takes events.
  void Close() override { events.push_back({Event::Kind::Closed, {}, "closed"}); }
  std::size_t TakeEvents(std::vector<Event>& taken) override {
    // The swap hands over the whole queue in order, and the clear drops whatever the caller's
    // vector held before, so no event is delivered twice.
    std::swap(taken, events);
    events.clear();
    return taken.size();
  }
  int PingMs() const override { return 5; }

 private:
  std::vector<Event>*& slot;
  std::vector<Event> events;
};

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (platform::base::SetLogQuiet(true), true);
  (void)quiet;
  // Declared before the client so that it outlives it: a transport destroyed along with the client
  // still writes to this pointer.
  std::vector<platform::rooms::RoomTransport::Event>* queue = nullptr;
  platform::rooms::RoomServiceSettings settings;
  settings.endpoints = {"127.0.0.1:1", "127.0.0.1:2"};
  platform::rooms::RoomClient client(settings, [&queue] { return std::make_unique<fuzz::ScriptedTransport>(queue); });
  auto now = platform::rooms::RoomClient::Clock::time_point{} + std::chrono::hours(1);
  fuzz::FuzzInput input(data, size);
  auto push = [&](platform::rooms::RoomTransport::Event::Kind kind, std::vector<std::uint8_t> bytes = {}) {
    // Null while no transport exists; the event is then dropped, though the bytes describing it
    // have already been read.
    if (queue) queue->push_back({kind, std::move(bytes), "gone"});
  };
  client.Connect("v1.0");
  for (int step = 0; step < 256 && !input.Empty(); ++step) {
    const std::uint8_t op = input.Byte();
    // The whole byte modulo 12 picks the step, while bit 6 (0x40) chooses a variant within some of
    // them: 0x45 is 69, step 9 with the bit set.
    switch (op % 12) {
      case 0: push(platform::rooms::RoomTransport::Event::Kind::Opened); break;
      case 1: push(platform::rooms::RoomTransport::Event::Kind::Message, fuzz::Bytes(input.Take(input.Byte()))); break;
      case 2: {
        // Types 0x81 to 0x8E with an arbitrary body, so decoding goes past the header check more
        // often than with the raw bytes of step 1.
        std::vector<std::uint8_t> bytes = {platform::rooms::kRoomProtocolVersion, static_cast<std::uint8_t>(0x81 + input.Byte() % 14)};
        const auto body = fuzz::Bytes(input.Take(input.Byte()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        push(platform::rooms::RoomTransport::Event::Kind::Message, std::move(bytes));
        break;
      }
      case 3: push(platform::rooms::RoomTransport::Event::Kind::Closed); break;
      case 4: push(platform::rooms::RoomTransport::Event::Kind::Message, platform::rooms::EncodeRoomMessage(platform::rooms::WelcomeMessage{1, input.Byte(), input.Byte(), input.Byte(), 4096})); break;
      case 5: {
        platform::rooms::RoomEnteredMessage m;
        m.created = op & 0x40;
        m.name = std::string(input.Take(input.Byte() % 16));
        // Own and master actor are drawn separately from 0 to 2, and the players below from 0 to
        // 3, so the answer may name an actor missing from its own list, or list one twice.
        m.yourActor = input.Byte() % 3;
        m.masterActor = input.Byte() % 3;
        for (int i = input.Byte() % 4; i > 0; --i) m.players.push_back({input.Byte() % 4u, std::string(input.Take(4))});
        push(platform::rooms::RoomTransport::Event::Kind::Message, platform::rooms::EncodeRoomMessage(m));
        break;
      }
      case 6: {
        platform::rooms::RpcEventMessage m;
        m.sender = input.Byte() % 3;
        // Half the time this is view 1, the one step 10 registers "Go" on, so a call can reach a
        // registered handler; otherwise it is a multiple of 1000 plus 1, up to 255001.
        m.view = input.Byte() % 2 ? 1 : input.Byte() * 1000u + 1;
        m.method = op & 0x40 ? "Go" : std::string(input.Take(input.Byte() % 8));
        for (int i = input.Byte() % 3; i > 0; --i) {
          if (input.Byte() % 2) m.args.emplace_back(static_cast<std::int32_t>(input.Byte()));
          else m.args.emplace_back(std::string(input.Take(input.Byte() % 8)));
        }
        push(platform::rooms::RoomTransport::Event::Kind::Message, platform::rooms::EncodeRoomMessage(m));
        break;
      }
      case 7: {
        platform::rooms::StreamEventMessage m;
        m.sender = input.Byte() % 3;
        // Byte 2 followed by byte 7 gives view 2003. The sender is drawn apart from the view, so
        // the two need not agree.
        m.view = input.Byte() * 1000u + input.Byte() % 4;
        const auto body = fuzz::Bytes(input.Take(input.Byte()));
        m.values.emplace_back(platform::rooms::RoomBytes(body.begin(), body.end()));
        push(platform::rooms::RoomTransport::Event::Kind::Message, platform::rooms::EncodeRoomMessage(m));
        break;
      }
      case 8: {
        platform::rooms::ObjectCreatedMessage m;
        m.owner = input.Byte() % 3;
        // Here the view is derived from the owner, so the two agree: owner 2 yields 2000 to 2003.
        m.view = m.owner * 1000u + input.Byte() % 4;
        m.templateName = std::string(input.Take(input.Byte() % 8));
        push(platform::rooms::RoomTransport::Event::Kind::Message, platform::rooms::EncodeRoomMessage(m));
        break;
      }
      case 9:
        switch (input.Byte() % 8) {
          case 0: client.Connect("v1.0"); break;
          case 1: client.Disconnect(); break;
          case 2: client.CreateRoom(std::string(input.Take(input.Byte() % 8)), input.Byte() % 4); break;
          case 3: client.JoinRandomRoom(); break;
          case 4: client.JoinRoom(std::string(input.Take(input.Byte() % 8))); break;
          case 5: client.LeaveRoom(); break;
          case 6: client.SetRoomOpen(op & 0x40); break;
          case 7: client.ForgetBestRegion(); break;
        }
        break;
      case 10: {
        const std::uint32_t view = client.CreateNetworkObject("Live", {}, {});
        // A view of 0 means no object was created, so there is nothing to attach a handler to.
        if (view) {
          client.SetStreamHandler(view, [](platform::rooms::RoomStream& stream) {
            if (stream.IsWriting()) stream.SendNext(std::int32_t{1});
            platform::rooms::RoomBytes bytes;
            // Reads until the stream yields no more bytes, so the payloads pushed by step 7 are
            // taken out through the handler.
            while (stream.ReceiveNextBytes(bytes)) {
            }
          });
        }
        // Registered before the send below, so "Go" has a handler on view 1 by the time the client
        // is asked to call it.
        client.RegisterRpc(1, "Go", {platform::rooms::RoomValueType::Int, platform::rooms::RoomValueType::String}, [](const platform::rooms::RemoteCall&) {});
        client.SendRpc(1, "Go", static_cast<platform::rooms::RpcTarget>(input.Byte() % 3),
                       {std::int32_t{1}, std::string(input.Take(input.Byte() % 8))});
        if (input.Byte() % 4 == 0) client.DestroyNetworkObject(view);
        break;
      }
      case 11: now += std::chrono::milliseconds(input.Byte() * 10); break;
    }
    // Polling after every step delivers queued events one step at a time and lets the client act
    // on the new time, up to 2550 ms later after step 11.
    client.PollAt(now);
    (void)client.CurrentRoom();
    (void)client.Players();
    (void)client.RoomList();
  }
  return 0;
}
