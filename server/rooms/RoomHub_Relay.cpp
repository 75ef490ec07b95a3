// Networked objects, remote calls and stream updates: relayed inside the sender's room only.
#include "server/rooms/RoomHub.h"

namespace server::rooms {

using namespace platform::rooms;

namespace {
constexpr std::size_t kMaxIdentifierBytes = 64;  // template and method names

// Template and method names are identifiers of the game's code ("AskJoinRoom", "PreSyncServer"): ASCII
// letters, digits and '_', not starting with a digit.
bool IsIdentifier(const std::string& text) {
  // The limit is in bytes and inclusive: 64 pass, 65 do not.
  if (text.empty() || text.size() > kMaxIdentifierBytes) return false;
  // Explicit ranges keep the test independent of the locale and well defined for negative char
  // values, which the isalpha family is not.
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(text[0])) return false;
  for (const char c : text)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}
}  // namespace

bool RoomHub::ViewUsable(const Room& room, std::uint32_t view) const {
  if (view == 0) return false;
  // A view whose owner is 0 belongs to the room and needs no object behind it; any other must be a
  // live object.
  return OwnerOfView(view) == 0 || room.HasObject(view);
}

void RoomHub::CreateObject(ConnectionId id, Client& client, const CreateObjectMessage& m) {
  const Room::Member* member = MemberOrRefuse(id, client);
  if (!member) return;
  Room& room = *client.room;
  // Three conditions guard the number: it lies in the sender's own range, it is not a multiple of
  // kViewsPerActor, and no live object holds it. A destroyed object's number can thus be used
  // again.
  if (OwnerOfView(m.view) != member->actor || m.view % kViewsPerActor == 0 || room.HasObject(m.view))
    return Warn(id, RoomErrorCode::NotAllowed, "the view number is not free in the sender's range");
  if (!IsIdentifier(m.templateName)) return Warn(id, RoomErrorCode::NotAllowed, "bad template name");
  if (room.ObjectCountOf(member->actor) >= settings.maxObjectsPerPlayer)
    return Warn(id, RoomErrorCode::NotAllowed, "too many networked objects");
  ObjectCreatedMessage created;
  created.owner = member->actor;
  created.view = m.view;
  created.templateName = m.templateName;
  created.position = m.position;
  created.rotation = m.rotation;
  // Storing the whole message lets Enter replay it to a player who joins later; the others get it
  // right away.
  room.AddObject(created);
  SendToOthers(room, id, Packet(created));
}

void RoomHub::DestroyObject(ConnectionId id, Client& client, const DestroyObjectMessage& m) {
  const Room::Member* member = MemberOrRefuse(id, client);
  if (!member) return;
  Room& room = *client.room;
  // The ownership test comes with the existence test, so a player can neither destroy the other's
  // object nor announce the end of one that is not there.
  if (OwnerOfView(m.view) != member->actor || !room.HasObject(m.view))
    return Warn(id, RoomErrorCode::NotAllowed, "not an object of the sender");
  room.RemoveObject(m.view);
  SendToOthers(room, id, Packet(ObjectDestroyedMessage{m.view}));
}

void RoomHub::Rpc(ConnectionId id, Client& client, const RpcMessage& m) {
  const Room::Member* member = MemberOrRefuse(id, client);
  if (!member) return;
  const Room& room = *client.room;
  if (!ViewUsable(room, m.view)) return Warn(id, RoomErrorCode::NotAllowed, "no such view in this room");
  if (!IsIdentifier(m.method)) return Warn(id, RoomErrorCode::NotAllowed, "bad method name");
  RpcEventMessage event;
  event.sender = member->actor;
  event.view = m.view;
  event.method = m.method;
  event.args = m.args;
  const RoomPacket packet = Packet(event);
  // The sender never gets its own call back. With actor 1 as master, a Master call from actor 2
  // goes to actor 1 alone, and one from actor 1 goes to nobody.
  if (m.target != RpcTarget::Master) return SendToOthers(room, id, packet);
  // The master's own calls to the master ran on its phone already.
  for (const Room::Member& other : room.Members())
    if (other.actor == room.MasterActor() && other.connection != id) outbox.Send(other.connection, packet);
}

void RoomHub::Stream(ConnectionId id, Client& client, const StreamMessage& m) {
  const Room::Member* member = MemberOrRefuse(id, client);
  if (!member) return;
  const Room& room = *client.room;
  const std::uint32_t owner = OwnerOfView(m.view);
  // Owning the number range is not enough; the object must have been created and not yet
  // destroyed.
  const bool mine = owner == member->actor && room.HasObject(m.view);
  // Room views have no owning player, so the current master speaks for them, and the right passes
  // on when MasterActor changes.
  const bool roomViewOfMaster = owner == 0 && m.view != 0 && member->actor == room.MasterActor();
  if (!mine && !roomViewOfMaster) return Warn(id, RoomErrorCode::NotAllowed, "only the owner streams a view");
  StreamEventMessage event;
  event.sender = member->actor;
  event.view = m.view;
  event.values = m.values;
  // Passing the view marks the packet as replaceable by a newer one of the same view. Other
  // relayed messages leave it at 0 and are not replaced.
  SendToOthers(room, id, Packet(event, m.view));
}

}  // namespace server::rooms
