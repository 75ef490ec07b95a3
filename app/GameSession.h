#pragma once
// The game as both front ends start it: the profile's store, the device, the engine seeded and sized
// from the options, the game's scenes registered and the first one loaded. The headless runner and the
// desktop window each drive its engine's frames their own way.

#include "app/CommandLine.h"

#include <memory>
#include <string>

namespace platform::engine {
class Engine;
}  // namespace platform::engine
namespace platform::services {
class EmbeddedService;
class LocalRelay;
}  // namespace platform::services
namespace platform::rooms {
class RoomService;
}  // namespace platform::rooms
namespace platform::device {
class FixedClock;
class FixedLocationService;
class LinuxDevice;
}  // namespace platform::device
namespace platform::notify {
class DesktopNotifier;
class Reminders;
}  // namespace platform::notify
namespace platform::ads {
class HouseAdNetwork;
}  // namespace platform::ads
namespace platform::store {
class SettingsStore;
}  // namespace platform::store
namespace platform::social {
class GraphSocialNetwork;
}  // namespace platform::social
namespace platform::recorder {
class Mp4Recorder;
}  // namespace platform::recorder

namespace app {

class DevicePoll;

class GameSession {
 public:
  GameSession();
  ~GameSession();  // the engine first (its components may still write to the store), then the store flushed
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Opens the store, sets the device up and loads the first scene; false with `error` on bad set-up.
  bool Start(const Options& options, std::string* error);

  platform::engine::Engine& GetEngine() { return *engine; }
  platform::store::SettingsStore& Store() { return *store; }
  bool QuitRequested() const;  // the game asked to end (its quit button)
  const std::string& ServiceAddress() const { return serviceAddress; }  // "" when no service is set up
  // Waits until the share sheet's helpers have ended or run out of time, so that a run faster than
  // real time sees their outcomes in the next frame (the headless runner, screenshots).
  void WaitForShareHelpers();

  // The web service's base address: --service, else the store's "ServiceUrl" setting, else the
  // embedded service (plovantix-services next to the game or in the build tree, its data in the
  // profile folder, stopped with the game). A service that cannot be started leaves it "".
  static std::string FindServiceExecutable();
  // The room relay of online races: --rooms, else the store's "RoomsAddress" setting, else the local
  // relay at its default port. With neither set, the desktop window starts that relay itself when
  // nothing answers there (plovantix-rooms next to the game or in the build tree, stopped with the game).
  const std::string& RoomsEndpoint() const { return roomsEndpoint; }
  static std::string FindRelayExecutable();
  // The relay `executable` on the port of `endpoint` ("127.0.0.1:PORT" or "localhost:PORT"), unless
  // one answers there; null (with a warning when it could not start) otherwise.
  static std::unique_ptr<platform::services::LocalRelay> StartLocalRelay(const std::string& endpoint,
                                                                       const std::string& executable,
                                                                       const std::string& logFile);
  platform::rooms::RoomService* Rooms() { return rooms.get(); }
  // The gameplay recorder that the front end hands its drawn frames to; nullptr when no frames are
  // drawn (the headless runner without --record), where the game has no recorder.
  platform::recorder::Mp4Recorder* VideoRecorder() { return recorder.get(); }

 private:
  void StartService(const Options& options, const std::string& profile);
  void StartRooms(const Options& options, const std::string& profile);
  // The desktop window schedules systemd user timers where a user manager runs; everything else (the
  // headless runner, screenshots, no manager) keeps the reminder in the profile folder.
  void StartReminders(const Options& options, const std::string& profile);
  // House ads from the web service's sponsor catalogue, or the copy in the game's content.
  void StartAds();
  // The web service's social accounts, logged in with the device's identifier; shares go through the
  // device's share sheet. None without a web service or with --no-social.
  void StartSocial(const Options& options);
  // Gameplay videos into the user's videos folder (the first into --record's file) where frames are
  // drawn; sharing one shows its folder with --browser's program (the window's default xdg-open) or
  // hands the file's path to the share sheet.
  void StartRecorder(const Options& options);
  // The desktop has no location service of its own: a position from --location or the "Location"
  // setting stands in for one, answering only when the player allows location access (--allow-location
  // or the "AllowLocation" setting "1", which the settings dialog changes while the game runs). The
  // geocoder is --geocoder or the "GeocoderUrl" setting, with the "GeocoderKey" setting as its access key.
  void SetUpLocation(const Options& options);

  std::unique_ptr<platform::store::SettingsStore> store;
  std::unique_ptr<platform::services::EmbeddedService> service;  // the embedded service, when the game started one
  std::string serviceAddress;
  std::unique_ptr<platform::services::LocalRelay> relay;  // the relay the game started, when it did
  std::unique_ptr<platform::rooms::RoomService> rooms;  // the game's room client; outlives the engine's listeners
  std::string roomsEndpoint;
  std::unique_ptr<platform::device::FixedLocationService> location;  // outlives the device that points to it
  std::unique_ptr<platform::device::LinuxDevice> device;
  std::unique_ptr<DevicePoll> devicePoll;  // the device's outcomes into the engine's frames
  std::unique_ptr<platform::device::FixedClock> clock;
  std::unique_ptr<platform::notify::DesktopNotifier> notifier;
  std::unique_ptr<platform::notify::Reminders> reminders;
  std::unique_ptr<platform::ads::HouseAdNetwork> ads;
  std::unique_ptr<platform::social::GraphSocialNetwork> social;
  std::unique_ptr<platform::recorder::Mp4Recorder> recorder;  // outlives the engine; finalises its last file
  std::unique_ptr<platform::engine::Engine> engine;
};

}  // namespace app
