/*
 * Holds the state of one online match on this phone and moves it along from three sides:
 * operations called by the dialogs, callbacks of the room service, and remote calls.
 * SetRoomService has to come before Start, which copies the pointer and begins listening; Update
 * then polls the service. StartGame opens the handshake, and a departure or lost connection leads
 * to Decide, ResetRoom or both. Names, the enemy picture and the startViewOnline flag are shared
 * with other classes through core::Modules.
 */
#include "online/NetworkMagnager.h"
#include "platform/ui/RawImage.h"

#include "core/ButtonStatus.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "online/MessageFindOpponent.h"
#include "online/RunEffectViewEnemy.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <chrono>

namespace online {
namespace {
// Each manager copies this pointer once, in Start, so a service set later is returned by Service()
// but not heard by a manager that has already started.
platform::rooms::RoomService* roomService = nullptr;
constexpr std::size_t kRefusalsKept = 8;
}  // namespace

void NetworkMagnager::Register(platform::engine::ClassBuilder<NetworkMagnager>& b) {
  b.Method("StartGame", &NetworkMagnager::StartGame);
  b.Method("KickPlayer", &NetworkMagnager::KickPlayer);
  b.Method("SyncAvatar", &NetworkMagnager::SyncAvatar);
  b.Method("CancelRoom", &NetworkMagnager::CancelRoom);
  b.Method("ResetRoom", &NetworkMagnager::ResetRoom);
  b.Method("DisconectNetwork", &NetworkMagnager::DisconectNetwork);
  b.Ref("messageFindBox", &NetworkMagnager::messageFindBox);
  b.Ref("messageNetworkBox", &NetworkMagnager::messageNetworkBox);
  b.Ref("tranSyncServer", &NetworkMagnager::tranSyncServer);
  b.Ref("tranSyncClient", &NetworkMagnager::tranSyncClient);
  b.Ref("imageShowLive", &NetworkMagnager::imageShowLive);
  b.Ref("cameraRender", &NetworkMagnager::cameraRender);
}

long long NetworkMagnager::WallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void NetworkMagnager::SetRoomService(platform::rooms::RoomService* s) { roomService = s; }
platform::rooms::RoomService* NetworkMagnager::Service() { return roomService; }

// Service, pictures, views, flags and counters keep their defaults, so a copy listens to nothing
// until its own Start. A new scene reference has to be added to this list, or copies will hold
// null in it.
NetworkMagnager::NetworkMagnager(const NetworkMagnager& other)
    : platform::engine::Behaviour<NetworkMagnager>(other),
      platform::rooms::RoomServiceListener(other),
      messageFindBox(other.messageFindBox),
      messageNetworkBox(other.messageNetworkBox),
      tranSyncServer(other.tranSyncServer),
      tranSyncClient(other.tranSyncClient),
      imageShowLive(other.imageShowLive),
      cameraRender(other.cameraRender) {}

// Decodes one UTF-8 character at a time and copies its original bytes when it passes every check.
// The limit counts characters, not bytes, so 24 four-byte characters can fill 96 bytes.
std::string NetworkMagnager::CleanName(std::string_view name) {
  std::string out;
  std::size_t characters = 0;
  bool space = false;
  for (std::size_t i = 0; i < name.size() && characters < kMaxNameLength;) {
    const auto lead = static_cast<unsigned char>(name[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. Continuation bytes
    // (0x80 to 0xBF) and leads from 0xF8 up give 0.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > name.size()) {
      ++i;  // not UTF-8: the byte is left out
      continue;
    }
    // The mask keeps the lead's payload bits, and each further byte adds six. For C3 A9, 0x7F >> 2
    // is 0x1F, leaving 3; then 3 << 6 | 0x29 gives 0xE9.
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[i + k]);
      valid &= (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    // A character spelt with more bytes than it needs is dropped. C0 AF, for instance, would
    // decode to 0x2F, which takes one byte.
    const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    // Besides the control codes this covers zero-width characters, direction marks and overrides,
    // and the byte order mark, which are invisible or can reorder the text around them.
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0x200B && code <= 0x200F) ||
                         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0xFEFF;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (valid && !overlong && !surrogate && code <= 0x10FFFF && !control && code != ';') {
      if (code == ' ') {
        space = !out.empty();  // runs of spaces become one, none at the start
      } else {
        // A pending space is written only when another character follows, so none trails at the
        // end. It also needs room for both: after 23 characters the space is dropped and the next
        // letter takes the last place.
        if (space && characters + 1 < kMaxNameLength) {
          out += ' ';
          ++characters;
        }
        space = false;
        out.append(name.substr(i, length));
        ++characters;
      }
    }
    // After a broken sequence just one byte is skipped, so a good character behind it survives: in
    // C3 41 the C3 goes and the A is kept.
    i += valid ? length : 1;
  }
  return out;
}

void NetworkMagnager::Awake() { core::Modules::networkManager = &GetObject(); }

void NetworkMagnager::Start() {
  // Made before the check for a service, so the picture exists even when online play is not
  // available.
  receiveImage = std::make_shared<platform::render::Texture2D>(kAvatarSize, kAvatarSize);
  receiveImage->name = "EnemyAvatar";
  if (cameraRender) cameraRender->GetObject().SetActive(false);
  // The callback captures this, so OnDestroy has to remove the section before the manager is gone.
  platform::engine::StateReport::SetSection("online", [this] { return Report(); });
  service = roomService;
  if (!service) return;
  service->AddListener(this);
  RegisterCalls();
}

void NetworkMagnager::OnDestroy() {
  platform::engine::StateReport::RemoveSection("online");
  // The shared pointers are cleared only while they still refer to this manager's own object and
  // picture, so a value set by another manager stays.
  if (core::Modules::networkManager == &GetObject()) core::Modules::networkManager = nullptr;
  if (core::Modules::fbEnemyAvatar == receiveImage.get()) core::Modules::fbEnemyAvatar = nullptr;
  if (!service) return;
  service->RemoveListener(this);
  service->UnregisterView(kViewNumber);
  // Zero means that no sender of the opponent has been set up here.
  if (remoteView) service->UnregisterView(remoteView);
  service = nullptr;
}

void NetworkMagnager::Update() {
  if (service) service->Poll();
}

bool NetworkMagnager::Paired() const {
  return service && service->InRoom() && service->Players().size() == 2;
}

// With two players a call comes either from this phone or from the other one. On the master the
// sender must be local; on the joiner it must not be, and both sides of the comparison are then
// false.
bool NetworkMagnager::FromMaster(const platform::rooms::RemoteCall& call) const {
  return service && service->InRoom() && (call.sender == service->LocalActor()) == service->IsMaster();
}

bool NetworkMagnager::FromOther(const platform::rooms::RemoteCall& call) const {
  return service && service->InRoom() && call.sender != service->LocalActor();
}

bool NetworkMagnager::Refuse(const platform::rooms::RemoteCall& call, const char* why) {
  ++refusedCalls;
  refused.push_back(call.method + ": " + why);
  // The ninth entry pushes out the oldest, so the list stays short however many calls are refused,
  // while refusedCalls keeps the full count.
  if (refused.size() > kRefusalsKept) refused.erase(refused.begin());
  platform::base::LogF(platform::base::LogLevel::Warning, "online race: %s from player %u refused (%s)", call.method.c_str(),
                 static_cast<unsigned>(call.sender), why);
  return false;
}

// ---- operations ----

void NetworkMagnager::StartGame() {
  if (!service || !service->IsMaster()) return;  // both phones count down; the master goes on
  if (!Paired() || sentSyncServer) return;       // a race needs two players, and starts once
  service->SetRoomOpen(false);
  syncWrite = CreateSender(tranSyncServer);
  if (!syncWrite) return;
  // Set only once the sender exists, so a failed creation leaves StartGame free to be called
  // again. After that the flag stops a second handshake in the same room.
  sentSyncServer = true;
  raceState = "handshake";
  service->SendRpc(kViewNumber, "SendSyncServer", platform::rooms::RpcTarget::Other, {});
}

void NetworkMagnager::KickPlayer() {
  if (!service || !service->IsMaster() || raceStarted || core::Modules::listNamePlayer.size() < 2) return;
  // Nothing changes on the master yet: its name list is cut back when the service reports the
  // departure to OnPlayerLeftRoom.
  service->SendRpc(kViewNumber, "SendKickPlayer", platform::rooms::RpcTarget::Other, {core::Modules::listNamePlayer[1]});
}

void NetworkMagnager::SyncAvatar() {
  if (!service || !service->InRoom()) return;
  if (!core::Modules::fbMyAvatar) {
    service->SendRpc(kViewNumber, "SendNullAvatar", platform::rooms::RpcTarget::Other, {});
    return;
  }
  // The picture goes at most 128 x 128, whatever size the social network gave.
  const platform::render::Texture2D& own = *core::Modules::fbMyAvatar;
  const int side = std::max(own.Width(), own.Height());
  // The longer side is brought to 128 and the other follows in proportion: 512 x 256 becomes 128 x
  // 64. Smaller pictures keep their size, and the minimum of 1 keeps a very narrow one, such as
  // 1000 x 4, from losing a side.
  const int w = side > kAvatarSize ? std::max(1, own.Width() * kAvatarSize / side) : own.Width();
  const int h = side > kAvatarSize ? std::max(1, own.Height() * kAvatarSize / side) : own.Height();
  if (!myPicture) myPicture = std::make_shared<platform::render::Texture2D>();
  myPicture->Reinitialize(w, h);
  for (int y = 0; y < h; ++y) {
    // Takes the nearest source pixel without blending. From 512 to 128 columns, x = 1 reads column
    // 4 and x = 127 reads 508, so the index stays inside the source.
    for (int x = 0; x < w; ++x) myPicture->SetPixel32(x, y, own.GetPixel32(x * own.Width() / w, y * own.Height() / h));
  }
  platform::rooms::RoomBytes bytes;
  // When encoding fails, the other phone is told that there is no picture instead of getting no
  // word at all.
  if (!myPicture->EncodeToJpg(jpeg, bytes)) {
    service->SendRpc(kViewNumber, "SendNullAvatar", platform::rooms::RpcTarget::Other, {});
    return;
  }
  service->SendRpc(kViewNumber, "SendSyncAvatar", platform::rooms::RpcTarget::Other, {std::move(bytes)});
}

void NetworkMagnager::CancelRoom() {
  if (service && service->InRoom() && service->LeaveRoom()) return;  // ResetRoom follows with "left room"
  ResetRoom();  // no room to leave (the connection is gone): settle here
}

void NetworkMagnager::ResetRoom() {
  DestroySenders();
  if (cameraRender) cameraRender->GetObject().SetActive(false);
  core::Modules::listNamePlayer.clear();
  // A race that is still running is lost here, also before the live panel has shown (a crash in
  // the first second), so that the game always reaches its result and the way back to the menu.
  if (core::Modules::startViewOnline) Decide(false);
  sentSyncServer = gotSyncServer = gotSyncClient = gotAvatar = heldRoom = roomCreator = false;
  // A decided race keeps its state through the reset, so the dump can still show it; entering the
  // next room sets "matching".
  if (raceState != "decided") raceState = "idle";
  raceStarted = false;
  if (auto* page = GetObject().GetEngine().FindComponentOfType<core::PageMainGame>()) {
    if (platform::engine::Object* pause = page->buttonPause) {
      // ButtonStatus is preferred where the pause button has one; otherwise the plain Button is
      // made interactable.
      if (auto* status = pause->GetComponent<core::ButtonStatus>()) status->Enable();
      else if (auto* button = pause->GetComponent<platform::ui::Button>()) button->SetInteractable(true);
    }
  }
  if (messageFindBox) messageFindBox->SetActive(false);
}

void NetworkMagnager::DisconectNetwork() {
  if (service) service->Disconnect();
}

// ---- room service callbacks ----

void NetworkMagnager::OnCreatedRoom() {
  // A room the find dialog asked for after it closed is left by that dialog; a room made from the
  // room list is kept.
  core::Modules::listNamePlayer = {core::Modules::namePlayOnline};
  raceState = "matching";
  heldRoom = true;
  // OnPlayerLeftRoom reads this to tell whether the room may outlive its competitor; ResetRoom
  // clears it.
  roomCreator = true;
}

void NetworkMagnager::OnJoinedRoom() {
  raceState = "matching";
  heldRoom = true;
  // Cleared on entering a room and not in ResetRoom, so that WasKicked still answers after the
  // room is gone.
  kicked = false;
  // The joiner has to announce its name, and only to the master, whose list already starts with
  // its own.
  if (!service->IsMaster()) {
    service->SendRpc(kViewNumber, "AskJoinRoom", platform::rooms::RpcTarget::Master, {core::Modules::namePlayOnline});
  }
}

void NetworkMagnager::OnLeftRoom() { ResetRoom(); }

void NetworkMagnager::OnPlayerLeftRoom(const platform::rooms::RoomPlayerInfo&, bool) {
  // The creator of a room made from the room list keeps it when its competitor goes before the race
  // (sent away, or gone by itself) and waits there for the next one.
  auto* find = messageFindBox ? messageFindBox->GetComponent<MessageFindOpponent>() : nullptr;
  // An open find dialog means the room belongs to a search, and such a room is not kept for
  // another competitor.
  const bool matching = find && !find->isClose;
  // Once sentSyncServer is set, StartGame has already closed the room to newcomers, so waiting in
  // it would be pointless.
  if (roomCreator && !matching && !raceStarted && !sentSyncServer && !core::Modules::startViewOnline) {
    core::Modules::listNamePlayer = {core::Modules::namePlayOnline};
    core::Modules::fbEnemyAvatar = nullptr;
    // Cleared together with the enemy picture, so that nothing of the last competitor carries over
    // to the next.
    gotAvatar = false;
    return;
  }
  // The opponent's departure decides a running race for this phone; before the race it ends the
  // match. Either way this phone leaves too: a room is never used for a second race.
  if (core::Modules::startViewOnline) Decide(true);
  // Leaving leads to OnLeftRoom and ResetRoom. If that calls Decide(false) for a race just won,
  // the state is already "decided" and the recorded win stands.
  if (service->InRoom()) service->LeaveRoom();
}

void NetworkMagnager::OnDisconnected(std::string_view) {
  // Counted before ResetRoom, because Decide may clear startViewOnline there.
  if (core::Modules::startViewOnline) ++core::Modules::failNow;
  // A connection that failed before any room leaves the find dialog looking: it tries again at its
  // next check instead of closing.
  if (heldRoom || core::Modules::startViewOnline) ResetRoom();
}

void NetworkMagnager::Decide(bool won) {
  if (raceState != "decided") result = won ? "win" : "lose";  // only the first word counts
  raceState = "decided";
  // Without a panel there is no view to carry the result on, so the flag is dropped here; left
  // set, a later ResetRoom would call Decide again.
  if (!core::Modules::panelViewEnemy) {
    core::Modules::startViewOnline = false;
    return;
  }
  core::Modules::panelViewEnemy->SetActive(true);
  if (auto* panel = core::Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>()) panel->StartView(won);
}

void NetworkMagnager::UpdateAvatarEnemy() {
  if (!messageFindBox) return;
  if (auto* find = messageFindBox->GetComponent<MessageFindOpponent>()) find->UpdateAvatarEnemy();
}

platform::data::Json NetworkMagnager::Report() const {
  platform::data::Json players = platform::data::Json::array();
  if (service) {
    // These are the names the service knows; "names" below is the list the game keeps itself, so
    // the two can differ while a pair is forming.
    for (const auto& p : service->Players()) players.push_back(p.name);
  }
  // Entries that ask the service test the pointer first, so the section can also be built without
  // one.
  return platform::data::Json{{"available", service != nullptr},
                        {"connected", service && service->IsConnected()},
                        {"inRoom", service && service->InRoom()},
                        {"room", service && service->CurrentRoom() ? service->CurrentRoom()->name : ""},
                        {"players", players},
                        {"names", core::Modules::listNamePlayer},
                        {"master", service && service->IsMaster()},
                        {"raceState", raceState},
                        {"races", races},
                        {"result", result},
                        {"framesSent", live.framesSent},
                        {"framesReceived", live.framesReceived},
                        {"framesRefused", live.framesRefused},
                        {"firstCard", live.firstCard},
                        {"lastCard", live.lastCard},
                        {"cardsIncreasing", live.cardsIncreasing},
                        {"countdownStartedMs", countdownStartedMs},
                        {"raceStartedMs", raceStartedMs},
                        {"refusedCalls", refusedCalls},
                        {"refused", refused},
                        {"enemyAvatar", core::Modules::fbEnemyAvatar != nullptr}};
}
}  // namespace online
