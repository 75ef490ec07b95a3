#pragma once
// The match manager of online races: the game's one listener of the room service. It meets the other
// player (with the find dialog), exchanges names and pictures, runs the handshake that starts both
// runs at one remote call (the master's `SendSyncServer`, the joiner's `SendSyncClient`, the master's
// `SendStartGame` to both), sets up the live view's two networked senders, and decides the race from
// the room's departure events: the phone that leaves (a crash, running off the road, a lost
// connection) loses, the one that stays wins.
//
// Remote calls come from the other phone, which may be outdated or hostile, so each is taken only from
// the role and in the state where it makes sense (the handshake from the master once, the joiner's
// answers only at the master, nothing of the handshake once the race runs), names are cleaned and
// pictures decoded within limits; anything else is refused and counted, and the race goes on.

#include "platform/data/Jpeg.h"
#include "platform/data/Json.h"
#include "platform/engine/Behaviour.h"
#include "platform/rooms/RoomService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render {
class Camera;
class Texture2D;
}  // namespace platform::render
namespace platform::ui {
class RawImage;
}  // namespace platform::ui
namespace online {
class SendViewEnemyNew;

class NetworkMagnager : public platform::engine::Behaviour<NetworkMagnager>, public platform::rooms::RoomServiceListener {
 public:
  static constexpr const char* kClassName = "NetworkMagnager";
  static void Register(platform::engine::ClassBuilder<NetworkMagnager>& b);

  static constexpr std::uint32_t kViewNumber = 1;        // the same on both phones: remote calls meet here
  static constexpr const char* kGameVersion = "v1.0";    // players of other versions never meet
  static constexpr std::size_t kMaxNameLength = 24;      // characters of a player's name
  static constexpr int kAvatarSize = 128;                // a player picture is at most this many pixels a side
  static constexpr std::size_t kMaxAvatarBytes = 48u << 10;

  // The room service the session made (none: online play is not available); not owned.
  static void SetRoomService(platform::rooms::RoomService* service);
  static platform::rooms::RoomService* Service();
  // A player's name as the other phone may show it: valid UTF-8 without control characters or ";"
  // (the separator of the name list), white space trimmed, at most 24 characters.
  static std::string CleanName(std::string_view name);

  NetworkMagnager() = default;
  NetworkMagnager(const NetworkMagnager& other);  // the scene's settings; a copy has a race of its own

  void Awake() override;      // registers as Modules.networkManager
  void Start() override;      // listens to the service, registers the remote calls, makes receiveImage
  void OnDestroy() override;
  void Update() override;     // the service's events, once a frame

  // Operations of the find and room dialogs and of the runner.
  void StartGame();           // the master, at the end of the countdown: the handshake's first step
  void KickPlayer();          // the master sends the joiner away
  void SyncAvatar();          // sends the own picture (or word that there is none)
  void CancelRoom();          // leaves the room (the race is lost when it runs); ResetRoom follows
  void ResetRoom();           // the room is gone: senders removed, the race settled, the dialog hidden
  void DisconectNetwork();

  // Room service callbacks.
  void OnJoinedRoom() override;
  void OnCreatedRoom() override;
  void OnLeftRoom() override;
  void OnPlayerLeftRoom(const platform::rooms::RoomPlayerInfo& player, bool dropped) override;
  void OnDisconnected(std::string_view reason) override;
  void OnNetworkObjectCreated(const platform::rooms::NetworkObjectInfo& object) override;
  void OnNetworkObjectDestroyed(std::uint32_t view) override;

  // True while a race is under way or being decided here (from SendStartGame to the result).
  bool RaceStarted() const { return raceStarted; }
  // The last room was left because its creator sent this player away.
  bool WasKicked() const { return kicked; }
  platform::data::Json Report() const;  // the dump's "online" section

  platform::engine::Object* messageFindBox = nullptr;   // the find-opponent dialog
  platform::engine::Object* messageNetworkBox = nullptr;  // the room-list dialog (closed when a race starts)
  platform::engine::Object* tranSyncServer = nullptr;   // template of the master's live-view sender ("PreSyncServer")
  platform::engine::Object* tranSyncClient = nullptr;   // template of the joiner's ("PreSyncClient")
  platform::ui::RawImage* imageShowLive = nullptr;  // where the opponent's live picture is shown
  platform::render::Camera* cameraRender = nullptr;     // draws the own run into the picture that is sent; on in a race
  platform::engine::Object* syncWrite = nullptr;        // own live-view sender
  platform::engine::Object* syncRead = nullptr;         // the opponent's sender as copied here: it receives
  std::shared_ptr<platform::render::Texture2D> receiveImage;  // the opponent's decoded picture, 128 x 128

  // What the live view counts for the dump (the senders and receivers add to it).
  struct LiveCounters {
    int framesSent = 0;                 // encoded frames written to the stream
    int framesReceived = 0;             // frames decoded and shown
    int framesRefused = 0;              // received but not decodable within the limits
    long long firstCard = -1, lastCard = -1;  // the test cards' numbers received (headless runs)
    bool cardsIncreasing = true;        // every card received carried a larger number than the one before
  };
  LiveCounters live;
  // When this phone's countdown and race began (milliseconds of the system clock), so that the two
  // phones of a race can be compared.
  long long countdownStartedMs = 0, raceStartedMs = 0;
  static long long WallClockMs();

 private:
  void RegisterCalls();
  bool FromMaster(const platform::rooms::RemoteCall& call) const;  // the room's master sent it (maybe this phone)
  bool FromOther(const platform::rooms::RemoteCall& call) const;
  bool Refuse(const platform::rooms::RemoteCall& call, const char* why);  // logs, counts, returns false
  bool Paired() const;                                      // in a room with two players

  // The remote calls (NetworkMagnager_Calls.cpp).
  void AskJoinRoom(const platform::rooms::RemoteCall& call);
  void SendJoinRoom(const platform::rooms::RemoteCall& call);
  void SendKickPlayer(const platform::rooms::RemoteCall& call);
  void SendSyncAvatar(const platform::rooms::RemoteCall& call);
  void SendNullAvatar(const platform::rooms::RemoteCall& call);
  void SendSyncServer(const platform::rooms::RemoteCall& call);
  void SendSyncClient(const platform::rooms::RemoteCall& call);
  void SendStartGame(const platform::rooms::RemoteCall& call);

  // The live view's senders (NetworkMagnager_Live.cpp).
  platform::engine::Object* CreateSender(platform::engine::Object* original);        // own networked copy, set up to send
  void SetupReceiver(platform::engine::Object* copy, std::uint32_t view);  // the opponent's copy, set up to receive
  void DestroySenders();
  void StartRace();
  void Decide(bool won);
  void UpdateAvatarEnemy();

  platform::rooms::RoomService* service = nullptr;      // the one it listens to (kept to stop listening)
  platform::data::Jpeg jpeg;                            // the pictures' codec (kept: its buffers are reused)
  std::shared_ptr<platform::render::Texture2D> myPicture;   // own picture, scaled to at most 128 x 128 for sending
  std::uint32_t remoteView = 0;                   // the opponent's sender's view, once it exists here
  bool sentSyncServer = false, gotSyncServer = false, gotSyncClient = false, raceStarted = false;
  bool gotAvatar = false;
  bool heldRoom = false;                          // a room was entered and ResetRoom has not run since
  bool roomCreator = false;                       // this phone made the room it is in
  bool kicked = false;                            // the last room was left at its creator's word
  std::string raceState = "idle";                 // idle, matching, paired, racing, decided
  std::string result;                             // "", "win" or "lose": how the last race ended here
  int races = 0;                                  // races started in this process
  int refusedCalls = 0;                           // remote calls refused (out of role, state or limits)
  std::vector<std::string> refused;               // the last few refusals, for the dump
};
}  // namespace online
