/*
 * Keeps one room's state in plain vectors without locking, so calls must not overlap across
 * threads. Add and Remove keep the member list, the actor numbers and the master in step, and
 * objects are tied to members by actor number rather than by connection. DescribeFor turns that
 * state into a message for one member.
 */
#include "server/rooms/Room.h"

#include <algorithm>

namespace server::rooms {

Room::Room(std::string gameVersion, std::string name, std::uint8_t maxPlayers, std::uint64_t sequence)
    : gameVersion(std::move(gameVersion)), name(std::move(name)), maxPlayers(maxPlayers), sequence(sequence) {}

const Room::Member* Room::FindMember(ConnectionId connection) const {
  for (const Member& member : members)
    if (member.connection == connection) return &member;
  return nullptr;
}

// Checks no limit itself; CanEnter holds those conditions. The returned reference lasts only until
// the next Add or Remove, which may move the elements.
const Room::Member& Room::Add(ConnectionId connection, std::string playerName) {
  Member member;
  member.connection = connection;
  member.actor = nextActor++;
  member.name = std::move(playerName);
  if (members.empty()) masterActor = member.actor;
  members.push_back(std::move(member));
  return members.back();
}

std::vector<std::uint32_t> Room::Remove(ConnectionId connection) {
  std::vector<std::uint32_t> views;
  const auto it = std::find_if(members.begin(), members.end(),
                               [&](const Member& m) { return m.connection == connection; });
  if (it == members.end()) return views;
  // Copied before the erase invalidates the iterator, because the objects are still to be matched
  // by this number.
  const std::uint32_t actor = it->actor;
  members.erase(it);
  for (const auto& object : objects)
    if (object.owner == actor) views.push_back(object.view);
  std::erase_if(objects, [&](const auto& object) { return object.owner == actor; });
  // With actors 1, 2 and 3 and master 1, removing 1 makes 2 the master, and the next Add still
  // hands out 4. 0 means no master, as numbers start at 1.
  if (actor == masterActor) masterActor = members.empty() ? 0 : members.front().actor;
  return views;
}

bool Room::HasObject(std::uint32_t view) const {
  return std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o.view == view; });
}

std::size_t Room::ObjectCountOf(std::uint32_t actor) const {
  return static_cast<std::size_t>(
      std::count_if(objects.begin(), objects.end(), [&](const auto& o) { return o.owner == actor; }));
}

void Room::AddObject(platform::rooms::ObjectCreatedMessage object) { objects.push_back(std::move(object)); }

void Room::RemoveObject(std::uint32_t view) {
  std::erase_if(objects, [&](const auto& o) { return o.view == view; });
}

platform::rooms::RoomEnteredMessage Room::DescribeFor(const Member& member, bool created) const {
  platform::rooms::RoomEnteredMessage message;
  message.created = created;
  message.name = name;
  message.maxPlayers = maxPlayers;
  message.open = open;
  message.yourActor = member.actor;
  message.masterActor = masterActor;
  for (const Member& m : members) message.players.push_back({m.actor, m.name});
  return message;
}

}  // namespace server::rooms
