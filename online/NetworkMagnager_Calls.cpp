// The remote calls the other phone may send, each checked for its sender's role and the match's state.
#include "online/NetworkMagnager.h"

#include "core/Modules.h"
#include "platform/render/Texture2D.h"

#include <string>
#include <utility>

namespace online {
namespace {
using platform::rooms::RoomValueType;
using Handler = void (NetworkMagnager::*)(const platform::rooms::RemoteCall&);
}  // namespace

// The table pairs each call's name with its argument types and its handler. The handlers read
// args[0] with std::get and do no type check of their own, so a signature here and the std::get in
// its handler have to change together.
void NetworkMagnager::RegisterCalls() {
  const struct {
    const char* name;
    std::vector<RoomValueType> signature;
    Handler handler;
  } calls[] = {
      {"AskJoinRoom", {RoomValueType::String}, &NetworkMagnager::AskJoinRoom},
      {"SendJoinRoom", {RoomValueType::String}, &NetworkMagnager::SendJoinRoom},
      {"SendKickPlayer", {RoomValueType::String}, &NetworkMagnager::SendKickPlayer},
      {"SendSyncAvatar", {RoomValueType::Bytes}, &NetworkMagnager::SendSyncAvatar},
      {"SendNullAvatar", {}, &NetworkMagnager::SendNullAvatar},
      {"SendSyncServer", {}, &NetworkMagnager::SendSyncServer},
      {"SendSyncClient", {}, &NetworkMagnager::SendSyncClient},
      {"SendStartGame", {}, &NetworkMagnager::SendStartGame},
  };
  for (const auto& c : calls) {
    // Copied out of the table because the table is local to this function, while the lambda is
    // kept by the service. The lambda also holds this, so the manager has to outlive the
    // registration.
    const Handler handler = c.handler;
    service->RegisterRpc(kViewNumber, c.name, c.signature, [this, handler](const platform::rooms::RemoteCall& call) {
      (this->*handler)(call);
    });
  }
}

// Runs on the master. A list of exactly one name means the second seat is still open; the push
// below makes it two, so a repeated request is refused.
void NetworkMagnager::AskJoinRoom(const platform::rooms::RemoteCall& call) {
  if (!service->IsMaster() || !FromOther(call)) return (void)Refuse(call, "only the master takes a joiner's name");
  if (raceStarted || core::Modules::listNamePlayer.size() != 1) return (void)Refuse(call, "the room has its names");
  std::string name = CleanName(std::get<std::string>(call.args[0]));
  // A name that CleanName leaves empty still has to fill the second place in the list.
  if (name.empty()) name = "Player";
  core::Modules::listNamePlayer.push_back(std::move(name));
  // Sent after the push and as the whole list, so the joiner ends up with the same names in the
  // same order.
  service->SendRpc(kViewNumber, "SendJoinRoom", platform::rooms::RpcTarget::Other, {core::Modules::JoinList(core::Modules::listNamePlayer)});
}

// The joiner's side of AskJoinRoom. The received list replaces the old one instead of adding to
// it, so receiving it twice does no harm.
void NetworkMagnager::SendJoinRoom(const platform::rooms::RemoteCall& call) {
  if (service->IsMaster() || !FromMaster(call)) return (void)Refuse(call, "only the master sends the names");
  std::vector<std::string> names = core::Modules::SplitList(std::get<std::string>(call.args[0]));
  // Tested before the shared list is touched, so a refused message leaves the old names standing.
  if (names.empty() || names.size() > 2) return (void)Refuse(call, "not the names of a two-seat room");
  for (auto& name : names) name = CleanName(name);
  core::Modules::listNamePlayer = std::move(names);
}

void NetworkMagnager::SendKickPlayer(const platform::rooms::RemoteCall& call) {
  if (service->IsMaster() || !FromMaster(call)) return (void)Refuse(call, "only the master sends a player away");
  if (raceStarted) return (void)Refuse(call, "the race is under way");
  // Both names go through CleanName, so a difference that it removes does not hide a match. A
  // message naming somebody else is ignored without a refusal.
  if (CleanName(std::get<std::string>(call.args[0])) != CleanName(core::Modules::namePlayOnline)) return;
  // Set before leaving, so whatever runs because of the leave already finds it.
  kicked = true;
  service->LeaveRoom();
}

// Takes one picture per sender: gotAvatar is set only after a successful load, so a failed picture
// may be followed by another.
void NetworkMagnager::SendSyncAvatar(const platform::rooms::RemoteCall& call) {
  if (!FromOther(call)) return (void)Refuse(call, "not from the other player");
  if (gotAvatar) return (void)Refuse(call, "the picture came already");
  const auto& bytes = std::get<platform::rooms::RoomBytes>(call.args[0]);
  platform::data::JpegLimits limits;
  limits.maxWidth = limits.maxHeight = kAvatarSize;
  // The cast comes first so that the product is computed as size_t; a side of 128 gives 16384
  // pixels.
  limits.maxPixels = static_cast<std::size_t>(kAvatarSize) * kAvatarSize;
  limits.maxInputBytes = kMaxAvatarBytes;
  std::string error;
  // The size test stands first, so the decoder never sees an oversized input.
  if (bytes.size() > kMaxAvatarBytes || !receiveImage->LoadJpg(jpeg, bytes, limits, &error)) {
    Refuse(call, "not a picture of at most 128 x 128");
    core::Modules::fbEnemyAvatar = nullptr;  // the placeholder shows
    UpdateAvatarEnemy();
    return;
  }
  gotAvatar = true;
  // A borrowed pointer: receiveImage keeps ownership and must not be released while the modules
  // still point to it.
  core::Modules::fbEnemyAvatar = receiveImage.get();
  UpdateAvatarEnemy();
}

// Leaves gotAvatar alone, so a picture may still follow.
void NetworkMagnager::SendNullAvatar(const platform::rooms::RemoteCall& call) {
  if (!FromOther(call)) return (void)Refuse(call, "not from the other player");
  UpdateAvatarEnemy();
}

// The joiner's half of the handshake. It needs syncRead, which OnNetworkObjectCreated fills when
// the master's sender is announced, so that announcement has to come before this call.
void NetworkMagnager::SendSyncServer(const platform::rooms::RemoteCall& call) {
  if (service->IsMaster() || !FromMaster(call)) return (void)Refuse(call, "only the master starts the handshake");
  if (gotSyncServer || raceStarted || !Paired()) return (void)Refuse(call, "not waiting for a handshake");
  if (!syncRead) return (void)Refuse(call, "the master's sender is not here");
  gotSyncServer = true;
  raceState = "handshake";
  SetupReceiver(syncRead, remoteView);
  // The joiner's own sender is created before the answer goes out, because the master refuses
  // SendSyncClient while it has no copy of that sender.
  syncWrite = CreateSender(tranSyncClient);
  service->SendRpc(kViewNumber, "SendSyncClient", platform::rooms::RpcTarget::Master, {});
}

// Closes the handshake on the master. sentSyncServer shows that it was begun here, and
// gotSyncClient lets only one answer through.
void NetworkMagnager::SendSyncClient(const platform::rooms::RemoteCall& call) {
  if (!service->IsMaster() || !FromOther(call)) return (void)Refuse(call, "only the master takes the answer");
  if (!sentSyncServer || gotSyncClient || raceStarted) return (void)Refuse(call, "no handshake is waiting for it");
  if (!syncRead) return (void)Refuse(call, "the joiner's sender is not here");
  gotSyncClient = true;
  SetupReceiver(syncRead, remoteView);
  // Goes to All, so the master starts its race through the same handler and checks as the joiner.
  service->SendRpc(kViewNumber, "SendStartGame", platform::rooms::RpcTarget::All, {});
}

void NetworkMagnager::SendStartGame(const platform::rooms::RemoteCall& call) {
  if (!FromMaster(call)) return (void)Refuse(call, "only the master starts the race");
  if (raceStarted || !Paired()) return (void)Refuse(call, "no race to start");
  // Each role tests its own flag: the master needs the joiner's answer, the joiner needs the
  // master's opening call.
  if (service->IsMaster() ? !gotSyncClient : !gotSyncServer) return (void)Refuse(call, "the handshake is not done");
  StartRace();
}
}  // namespace online
