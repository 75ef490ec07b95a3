/*
 * Turns each room message into bytes and back, one Write and Read pair per type. The fields carry
 * no names or tags, so both halves of a pair must handle the same fields in the same order and
 * widths. EncodeRoomMessage calls Write after the header; DecodeRoomMessage first checks the type
 * with PeekRoomMessageType, then calls Read. A Read returns no result: errors stay in the reader,
 * and the decoder asks it at the end, so a message's fields may be used only after decoding has
 * succeeded.
 */
#include "platform/rooms/RoomProtocol.h"

namespace platform::rooms {
namespace {

// Only 0 and 1 are accepted. A byte such as 2 marks the reader as failed, so the whole message is
// refused even though false is returned here.
bool ReadBool(WireReader& r) {
  const std::uint8_t flag = r.U8();
  if (flag > 1) r.Fail();
  return flag == 1;
}

void WritePlayer(WireWriter& w, const RoomPlayer& p) {
  w.U32(p.actor);
  w.String(p.name);
}

// Read in separate statements, because the number must be taken from the reader before the name.
RoomPlayer ReadPlayer(WireReader& r) {
  RoomPlayer p;
  p.actor = r.U32();
  p.name = r.String();
  return p;
}

}  // namespace

// Looks at the two header bytes only; the body may still be malformed. Data shorter than that, or
// of another version, gives nothing.
std::optional<RoomMessageType> PeekRoomMessageType(std::span<const std::uint8_t> data) {
  if (data.size() < 2 || data[0] != kRoomProtocolVersion) return std::nullopt;
  const std::uint8_t type = data[1];
  // The two ranges mirror RoomMessageType, so 0x0D, 0x80 and 0x8F are unknown. A new enumerator at
  // the end of either group needs its bound raised here, or its messages are dropped before
  // decoding.
  const bool known = (type >= 0x01 && type <= 0x0C) || (type >= 0x81 && type <= 0x8E);
  if (!known) return std::nullopt;
  return static_cast<RoomMessageType>(type);
}

void HelloMessage::Write(WireWriter& w) const {
  w.String(gameVersion);
  w.String(playerName);
}
void HelloMessage::Read(WireReader& r) {
  gameVersion = r.String();
  playerName = r.String();
}

void PingMessage::Write(WireWriter& w) const { w.U32(token); }
void PingMessage::Read(WireReader& r) { token = r.U32(); }

void CreateRoomMessage::Write(WireWriter& w) const {
  w.String(name);
  w.U8(maxPlayers);
}
void CreateRoomMessage::Read(WireReader& r) {
  name = r.String();
  maxPlayers = r.U8();
}

void JoinRoomMessage::Write(WireWriter& w) const { w.String(name); }
void JoinRoomMessage::Read(WireReader& r) { name = r.String(); }

void SetRoomOpenMessage::Write(WireWriter& w) const { w.U8(open ? 1 : 0); }
void SetRoomOpenMessage::Read(WireReader& r) { open = ReadBool(r); }

void CreateObjectMessage::Write(WireWriter& w) const {
  w.U32(view);
  w.String(templateName);
  w.Vector3(position);
  w.Quaternion(rotation);
}
void CreateObjectMessage::Read(WireReader& r) {
  view = r.U32();
  templateName = r.String();
  position = r.Vector3();
  rotation = r.Quaternion();
}

void DestroyObjectMessage::Write(WireWriter& w) const { w.U32(view); }
void DestroyObjectMessage::Read(WireReader& r) { view = r.U32(); }

// The relay's RpcEvent has a different layout: it starts with the sender and has no target byte.
void RpcMessage::Write(WireWriter& w) const {
  w.U32(view);
  w.String(method);
  w.U8(static_cast<std::uint8_t>(target));
  w.Values(args);
}
void RpcMessage::Read(WireReader& r) {
  view = r.U32();
  method = r.String();
  const std::uint8_t t = r.U8();
  // The enum's highest value is 2, so a 3 fails the reader. The cast below still runs, but the
  // decoder then refuses the message.
  if (t > static_cast<std::uint8_t>(RpcTarget::All)) r.Fail();
  target = static_cast<RpcTarget>(t);
  args = r.Values();
}

void StreamMessage::Write(WireWriter& w) const {
  w.U32(view);
  w.Values(values);
}
void StreamMessage::Read(WireReader& r) {
  view = r.U32();
  values = r.Values();
}

void WelcomeMessage::Write(WireWriter& w) const {
  w.U32(playerId);
  w.U32(heartbeatMs);
  w.U32(timeoutMs);
  w.U32(sendRateHz);
  w.U32(maxMessageBytes);
}
// The numbers are taken as sent, zero included; RoomClient::Handle bounds the intervals and the
// rate before using them.
void WelcomeMessage::Read(WireReader& r) {
  playerId = r.U32();
  heartbeatMs = r.U32();
  timeoutMs = r.U32();
  sendRateHz = r.U32();
  maxMessageBytes = r.U32();
}

void PongMessage::Write(WireWriter& w) const { w.U32(token); }
void PongMessage::Read(WireReader& r) { token = r.U32(); }

void RoomListMessage::Write(WireWriter& w) const {
  // The count has 16 bits, so the list must hold at most 65,535 rooms for it to match the entries
  // that follow.
  w.U16(static_cast<std::uint16_t>(rooms.size()));
  for (const RoomListEntry& room : rooms) {
    w.String(room.name);
    w.U8(room.playerCount);
    w.U8(room.maxPlayers);
  }
}
void RoomListMessage::Read(WireReader& r) {
  const std::uint16_t count = r.U16();
  // Cleared so that a message object used twice does not keep the rooms of the earlier read.
  rooms.clear();
  // Ok() ends the loop when the data runs out, so a count of 60,000 in a short message does not
  // add 60,000 empty entries.
  for (std::uint16_t i = 0; i < count && r.Ok(); ++i) {
    RoomListEntry room;
    room.name = r.String();
    room.playerCount = r.U8();
    room.maxPlayers = r.U8();
    rooms.push_back(std::move(room));
  }
}

void RoomEnteredMessage::Write(WireWriter& w) const {
  w.U8(created ? 1 : 0);
  w.String(name);
  w.U8(maxPlayers);
  w.U8(open ? 1 : 0);
  w.U32(yourActor);
  w.U32(masterActor);
  // One byte for the count: at most 255 players. Their order is kept, and the client fills its own
  // player list in the same order.
  w.U8(static_cast<std::uint8_t>(players.size()));
  for (const RoomPlayer& p : players) WritePlayer(w, p);
}
void RoomEnteredMessage::Read(WireReader& r) {
  created = ReadBool(r);
  name = r.String();
  maxPlayers = r.U8();
  open = ReadBool(r);
  yourActor = r.U32();
  masterActor = r.U32();
  const std::uint8_t count = r.U8();
  players.clear();
  for (std::uint8_t i = 0; i < count && r.Ok(); ++i) players.push_back(ReadPlayer(r));
}

void RequestFailedMessage::Write(WireWriter& w) const {
  w.U8(static_cast<std::uint8_t>(request));
  w.U8(static_cast<std::uint8_t>(code));
  w.String(text);
}
void RequestFailedMessage::Read(WireReader& r) {
  // Neither byte is checked against its enum, so the reader of the message must be ready for
  // values without an enumerator, as the bound on the log name in RoomClient::Handle is.
  request = static_cast<RoomRequest>(r.U8());
  code = static_cast<RoomErrorCode>(r.U8());
  text = r.String();
}

void PlayerJoinedMessage::Write(WireWriter& w) const { WritePlayer(w, player); }
void PlayerJoinedMessage::Read(WireReader& r) { player = ReadPlayer(r); }

void PlayerLeftMessage::Write(WireWriter& w) const {
  w.U32(actor);
  w.U8(dropped ? 1 : 0);
  w.U32(masterActor);
}
void PlayerLeftMessage::Read(WireReader& r) {
  actor = r.U32();
  dropped = ReadBool(r);
  masterActor = r.U32();
}

void ObjectCreatedMessage::Write(WireWriter& w) const {
  w.U32(owner);
  w.U32(view);
  w.String(templateName);
  w.Vector3(position);
  w.Quaternion(rotation);
}
// The fields of CreateObject with the owner in front, which tells a client whether the object is
// its own.
void ObjectCreatedMessage::Read(WireReader& r) {
  owner = r.U32();
  view = r.U32();
  templateName = r.String();
  position = r.Vector3();
  rotation = r.Quaternion();
}

void ObjectDestroyedMessage::Write(WireWriter& w) const { w.U32(view); }
void ObjectDestroyedMessage::Read(WireReader& r) { view = r.U32(); }

void RpcEventMessage::Write(WireWriter& w) const {
  w.U32(sender);
  w.U32(view);
  w.String(method);
  w.Values(args);
}
void RpcEventMessage::Read(WireReader& r) {
  sender = r.U32();
  view = r.U32();
  method = r.String();
  args = r.Values();
}

// RoomClient::Handle parses this layout by hand instead of calling Read, so a change to the fields
// or their order has to be made there as well.
void StreamEventMessage::Write(WireWriter& w) const {
  w.U32(sender);
  w.U32(view);
  w.Values(values);
}
void StreamEventMessage::Read(WireReader& r) {
  sender = r.U32();
  view = r.U32();
  values = r.Values();
}

void RoomOpenChangedMessage::Write(WireWriter& w) const { w.U8(open ? 1 : 0); }
void RoomOpenChangedMessage::Read(WireReader& r) { open = ReadBool(r); }

void ErrorMessage::Write(WireWriter& w) const {
  w.U8(static_cast<std::uint8_t>(code));
  w.String(text);
}
void ErrorMessage::Read(WireReader& r) {
  // Unchecked like the codes in RequestFailed; the client only logs it, as a number.
  code = static_cast<RoomErrorCode>(r.U8());
  text = r.String();
}

}  // namespace platform::rooms
