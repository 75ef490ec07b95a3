/*
 * Opens one WebSocket connection to the relay with blocking calls and takes a player into a room
 * over it. Received bytes gather in `input` and `start` marks how far they are consumed, so a
 * message split over two receives, or several in one, still come out one at a time. Connect has to
 * succeed first, because it sets the socket, the mask and the first unread bytes that sending and
 * reading build on. Release ends the use of the object by handing its socket and leftovers on.
 */
#include "BlockingWsClient.h"

#include "WsClientFraming.h"

#include "platform/rooms/RoomProtocol.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace bench::rooms {

BlockingWsClient::~BlockingWsClient() {
  // `fd` is -1 before Connect and after Release, so only a socket still owned here is closed.
  if (fd >= 0) ::close(fd);
}

bool BlockingWsClient::Connect(std::uint16_t port, std::uint64_t seed) {
  fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failure from here on leaves `fd` set; the destructor closes it.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::mt19937_64 random(seed);
  const std::uint64_t word = random();
  // The first four bytes of the word become the one mask of the whole connection, which lets a
  // load thread mask its frames ahead of time.
  std::memcpy(mask, &word, sizeof mask);
  const std::string key = UpgradeKey(random());
  const std::string request = UpgradeRequest("127.0.0.1", key);
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return false;
  for (;;) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    const UpgradeReply reply = ReadUpgradeReply(text, key);
    if (reply.kind == UpgradeReply::Kind::Refused) return false;
    if (reply.kind == UpgradeReply::Kind::Accepted) {
      // Bytes behind the reply already belong to frames: with 140 received and a reply of 129,
      // Read begins at 129.
      start = reply.consumed;
      return true;
    }
    std::uint8_t chunk[4096];
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    input.insert(input.end(), chunk, chunk + got);
  }
}

bool BlockingWsClient::Send(std::span<const std::uint8_t> message) {
  // Room for the longest header; the real one may be shorter, so the payload goes right behind it
  // and `size`, not the buffer's length, says what to send.
  frame.resize(kMaxClientFrameHeaderBytes + message.size());
  const std::size_t headerBytes = WriteClientFrameHeader(frame.data(), kWsBinary, message.size(), mask);
  std::memcpy(frame.data() + headerBytes, message.data(), message.size());
  MaskBytes(frame.data() + headerBytes, message.size(), mask);
  const std::size_t size = headerBytes + message.size();
  for (std::size_t sent = 0; sent < size;) {
    const ssize_t wrote = ::send(fd, frame.data() + sent, size - sent, MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    sent += static_cast<std::size_t>(wrote);
  }
  return true;
}

bool BlockingWsClient::Read(std::vector<std::uint8_t>& message) {
  for (;;) {
    const std::span<const std::uint8_t> rest(input.data() + start, input.size() - start);
    ServerFrame header;
    const ServerFrameRead read = ReadServerFrameHeader(rest, header);
    if (read == ServerFrameRead::ProtocolError) return false;
    // With a 2-byte header announcing 100 bytes and 60 buffered, 58 < 100 and the loop goes on to
    // receive more.
    if (read == ServerFrameRead::Ready && rest.size() - header.headerBytes >= header.length) {
      const std::uint8_t* payload = rest.data() + header.headerBytes;
      // Moved on before the opcode is looked at, so a frame that is passed over is consumed too.
      start += header.headerBytes + static_cast<std::size_t>(header.length);
      if (header.opcode == kWsClose || !header.fin || header.opcode == kWsContinuation) return false;
      if (header.opcode == kWsBinary) {
        message.assign(payload, payload + header.length);
        if (start == input.size()) {
          input.clear();
          start = 0;
        }
        return true;
      }
      continue;  // the relay sends no pings of its own; a pong or text frame is passed over
    }
    // Only part of a frame is left: it moves to the front, so consumed bytes do not pile up over a
    // long connection.
    if (start > 0) {
      input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(start));
      start = 0;
    }
    std::uint8_t chunk[64 * 1024];
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    input.insert(input.end(), chunk, chunk + got);
  }
}

bool BlockingWsClient::ReadUntil(std::uint8_t type, std::vector<std::uint8_t>& message, int tries) {
  // Messages of other types use up a try and are dropped; on failure `message` holds the last one
  // read.
  for (int i = 0; i < tries; ++i) {
    if (!Read(message)) return false;
    if (message.size() >= 2 && message[1] == type) return true;
  }
  return false;
}

bool BlockingWsClient::EnterRoom(const std::string& room, bool create, std::uint32_t& view) {
  using namespace platform::rooms;
  std::vector<std::uint8_t> reply;
  if (!Send(EncodeRoomMessage(HelloMessage{"bench", "p"})) ||
      !ReadUntil(static_cast<std::uint8_t>(RoomMessageType::Welcome), reply))
    return false;
  const std::vector<std::uint8_t> request =
      create ? EncodeRoomMessage(CreateRoomMessage{room, 2}) : EncodeRoomMessage(JoinRoomMessage{room});
  if (!Send(request) || !ReadUntil(static_cast<std::uint8_t>(RoomMessageType::RoomEntered), reply)) return false;
  RoomEnteredMessage entered;
  if (!DecodeRoomMessage(reply, entered)) return false;
  view = entered.yourActor * kViewsPerActor + 1;
  // No answer is awaited; whatever the relay sends next stays for Read, or for Release to pass on.
  return Send(EncodeRoomMessage(CreateObjectMessage{view, "PreSyncServer", {}, {}}));
}

int BlockingWsClient::Release(std::vector<std::uint8_t>& unread) {
  unread.assign(input.begin() + static_cast<std::ptrdiff_t>(start), input.end());
  input.clear();
  start = 0;
  // Clearing `fd` keeps the destructor from closing a socket that now belongs to the caller.
  const int released = fd;
  fd = -1;
  return released;
}

}  // namespace bench::rooms
