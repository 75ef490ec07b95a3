#pragma once
// The room relay's wire format, version 1 (described for other implementers in docs/ROOMS.md).
// Every WebSocket binary message is: u8 protocol version, u8 message type, then the type's fields.
// Messages from the client have types below 0x80, the server's answers and events 0x80 and above.

#include "platform/rooms/RoomValue.h"
#include "platform/rooms/WireReader.h"
#include "platform/rooms/WireWriter.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::rooms {

inline constexpr std::uint8_t kRoomProtocolVersion = 1;
inline constexpr std::size_t kMaxValuesPerMessage = 32;   // arguments of one call, entries of one stream update
inline constexpr std::uint32_t kViewsPerActor = 1000;     // views 1..999 belong to the room, actor a owns a*1000+1..a*1000+999
inline constexpr std::uint32_t kMaxActorNumber = 4'000'000;  // keeps a*1000+999 inside 32 bits

enum class RoomMessageType : std::uint8_t {
  // client to server
  Hello = 0x01,
  Ping = 0x02,
  ListRooms = 0x03,
  CreateRoom = 0x04,
  JoinRoom = 0x05,
  JoinRandom = 0x06,
  LeaveRoom = 0x07,
  SetRoomOpen = 0x08,
  CreateObject = 0x09,
  DestroyObject = 0x0A,
  Rpc = 0x0B,
  Stream = 0x0C,
  // server to client
  Welcome = 0x81,
  Pong = 0x82,
  RoomList = 0x83,
  RoomEntered = 0x84,
  RequestFailed = 0x85,
  LeftRoom = 0x86,
  PlayerJoined = 0x87,
  PlayerLeft = 0x88,
  ObjectCreated = 0x89,
  ObjectDestroyed = 0x8A,
  RpcEvent = 0x8B,
  StreamEvent = 0x8C,
  RoomOpenChanged = 0x8D,
  Error = 0x8E,
};

enum class RpcTarget : std::uint8_t { Other = 0, Master = 1, All = 2 };

enum class RoomRequest : std::uint8_t { Create = 1, Join = 2, JoinRandom = 3 };

// Reasons in RequestFailed and Error messages.
enum class RoomErrorCode : std::uint8_t {
  Malformed = 1,           // the message could not be read; the connection is closed
  UnsupportedVersion = 2,  // another protocol version; closed
  HelloRequired = 3,       // anything before Hello, or a second Hello; closed
  RateLimited = 4,         // too many messages or bytes; closed
  NotInRoom = 5,           // a room action outside a room; dropped
  NotAllowed = 6,          // not the master, not the view's owner, unknown view; dropped
  NameTaken = 10,
  RoomNotFound = 11,
  RoomFull = 12,
  RoomClosed = 13,
  NoOpenRoom = 14,
  AlreadyInRoom = 15,
  ServerFull = 16,
};

// The view number's owner: 0 for the room's own views (such as the match manager's view 1).
inline std::uint32_t OwnerOfView(std::uint32_t view) { return view / kViewsPerActor; }

struct HelloMessage {
  static constexpr RoomMessageType kType = RoomMessageType::Hello;
  std::string gameVersion;   // players of different versions never meet
  std::string playerName;    // shown to the other player; cleaned by the server
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct PingMessage {  // also the client's heartbeat
  static constexpr RoomMessageType kType = RoomMessageType::Ping;
  std::uint32_t token = 0;   // echoed in the pong
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct EmptyMessageBase {
  void Write(WireWriter&) const {}
  void Read(WireReader&) {}
};
struct ListRoomsMessage : EmptyMessageBase { static constexpr RoomMessageType kType = RoomMessageType::ListRooms; };
struct JoinRandomMessage : EmptyMessageBase { static constexpr RoomMessageType kType = RoomMessageType::JoinRandom; };
struct LeaveRoomMessage : EmptyMessageBase { static constexpr RoomMessageType kType = RoomMessageType::LeaveRoom; };
struct LeftRoomMessage : EmptyMessageBase { static constexpr RoomMessageType kType = RoomMessageType::LeftRoom; };

struct CreateRoomMessage {
  static constexpr RoomMessageType kType = RoomMessageType::CreateRoom;
  std::string name;          // empty: the server names the room
  std::uint8_t maxPlayers = 2;  // the server allows at most 2
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct JoinRoomMessage {
  static constexpr RoomMessageType kType = RoomMessageType::JoinRoom;
  std::string name;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct SetRoomOpenMessage {  // the master only
  static constexpr RoomMessageType kType = RoomMessageType::SetRoomOpen;
  bool open = true;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct CreateObjectMessage {
  static constexpr RoomMessageType kType = RoomMessageType::CreateObject;
  std::uint32_t view = 0;    // in the sender's own range
  std::string templateName;
  RoomVector3 position;
  RoomQuaternion rotation;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct DestroyObjectMessage {
  static constexpr RoomMessageType kType = RoomMessageType::DestroyObject;
  std::uint32_t view = 0;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct RpcMessage {
  static constexpr RoomMessageType kType = RoomMessageType::Rpc;
  std::uint32_t view = 0;
  std::string method;
  RpcTarget target = RpcTarget::Other;  // "all" reaches the others; the sender has run it already
  std::vector<RoomValue> args;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct StreamMessage {
  static constexpr RoomMessageType kType = RoomMessageType::Stream;
  std::uint32_t view = 0;    // one of the sender's views (or a room view, from the master)
  std::vector<RoomValue> values;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct WelcomeMessage {
  static constexpr RoomMessageType kType = RoomMessageType::Welcome;
  std::uint32_t playerId = 0;
  std::uint32_t heartbeatMs = 1000;     // the client sends a ping at least this often
  std::uint32_t timeoutMs = 4000;       // silence after which either side gives the other up
  std::uint32_t sendRateHz = 10;        // stream updates per second per object
  std::uint32_t maxMessageBytes = 65536;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct PongMessage {
  static constexpr RoomMessageType kType = RoomMessageType::Pong;
  std::uint32_t token = 0;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct RoomListEntry {
  std::string name;
  std::uint8_t playerCount = 0;
  std::uint8_t maxPlayers = 2;
  bool operator==(const RoomListEntry&) const = default;
};

struct RoomListMessage {
  static constexpr RoomMessageType kType = RoomMessageType::RoomList;
  std::vector<RoomListEntry> rooms;  // open rooms with a free seat, of the client's game version
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct RoomPlayer {
  std::uint32_t actor = 0;   // numbered from 1 in the order of joining; the creator is 1
  std::string name;
  bool operator==(const RoomPlayer&) const = default;
};

struct RoomEnteredMessage {
  static constexpr RoomMessageType kType = RoomMessageType::RoomEntered;
  bool created = false;      // this client created the room (otherwise it joined)
  std::string name;
  std::uint8_t maxPlayers = 2;
  bool open = true;
  std::uint32_t yourActor = 0;
  std::uint32_t masterActor = 0;
  std::vector<RoomPlayer> players;  // everyone in the room, this client included
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct RequestFailedMessage {
  static constexpr RoomMessageType kType = RoomMessageType::RequestFailed;
  RoomRequest request = RoomRequest::Create;
  RoomErrorCode code = RoomErrorCode::RoomNotFound;
  std::string text;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct PlayerJoinedMessage {
  static constexpr RoomMessageType kType = RoomMessageType::PlayerJoined;
  RoomPlayer player;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct PlayerLeftMessage {
  static constexpr RoomMessageType kType = RoomMessageType::PlayerLeft;
  std::uint32_t actor = 0;
  bool dropped = false;      // the connection broke or went silent (otherwise the player left)
  std::uint32_t masterActor = 0;  // the master afterwards (the remaining player when the master left)
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct ObjectCreatedMessage {
  static constexpr RoomMessageType kType = RoomMessageType::ObjectCreated;
  std::uint32_t owner = 0;
  std::uint32_t view = 0;
  std::string templateName;
  RoomVector3 position;
  RoomQuaternion rotation;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct ObjectDestroyedMessage {
  static constexpr RoomMessageType kType = RoomMessageType::ObjectDestroyed;
  std::uint32_t view = 0;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct RpcEventMessage {
  static constexpr RoomMessageType kType = RoomMessageType::RpcEvent;
  std::uint32_t sender = 0;
  std::uint32_t view = 0;
  std::string method;
  std::vector<RoomValue> args;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct StreamEventMessage {
  static constexpr RoomMessageType kType = RoomMessageType::StreamEvent;
  std::uint32_t sender = 0;
  std::uint32_t view = 0;
  std::vector<RoomValue> values;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct RoomOpenChangedMessage {
  static constexpr RoomMessageType kType = RoomMessageType::RoomOpenChanged;
  bool open = true;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

struct ErrorMessage {
  static constexpr RoomMessageType kType = RoomMessageType::Error;
  RoomErrorCode code = RoomErrorCode::Malformed;
  std::string text;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

// The type of a message whose header is well formed and of this protocol version; nothing otherwise.
std::optional<RoomMessageType> PeekRoomMessageType(std::span<const std::uint8_t> data);

template <class Message>
std::vector<std::uint8_t> EncodeRoomMessage(const Message& message) {
  WireWriter writer(static_cast<std::uint8_t>(Message::kType));
  message.Write(writer);
  return writer.Take();
}

// True when `data` is exactly one well-formed message of this type (no missing and no trailing bytes).
template <class Message>
bool DecodeRoomMessage(std::span<const std::uint8_t> data, Message& message) {
  if (PeekRoomMessageType(data) != Message::kType) return false;
  WireReader reader(data);
  message.Read(reader);
  return reader.AtEnd();
}

}  // namespace platform::rooms
