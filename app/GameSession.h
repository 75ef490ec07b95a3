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

namespace app {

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

  // The web service's base address: --service, else the store's "ServiceUrl" setting, else the
  // embedded service (plovantix-services next to the game or in the build tree, its data in the
  // profile folder, stopped with the game). A service that cannot be started leaves it "".
  static std::string FindServiceExecutable();
  // The room relay of online races: --rooms, else the store's "RoomsAddress" setting, else the local
  // relay at its default port.
  const std::string& RoomsEndpoint() const { return roomsEndpoint; }
  platform::rooms::RoomService* Rooms() { return rooms.get(); }

 private:
  void StartService(const Options& options, const std::string& profile);
  void StartRooms(const Options& options);
  // The desktop window schedules systemd user timers where a user manager runs; everything else (the
  // headless runner, screenshots, no manager) keeps the reminder in the profile folder.
  void StartReminders(const Options& options, const std::string& profile);
  // House ads from the web service's sponsor catalogue, or the copy in the game's content.
  void StartAds();
  // The desktop has no location service of its own: a position from --location or the "Location"
  // setting stands in for one, answering only when the player allows location access (--allow-location
  // or the "AllowLocation" setting "1", which the settings dialog changes while the game runs). The
  // geocoder is --geocoder or the "GeocoderUrl" setting, with the "GeocoderKey" setting as its access key.
  void SetUpLocation(const Options& options);

  std::unique_ptr<platform::store::SettingsStore> store;
  std::unique_ptr<platform::services::EmbeddedService> service;  // the embedded service, when the game started one
  std::string serviceAddress;
  std::unique_ptr<platform::rooms::RoomService> rooms;  // the game's room client; outlives the engine's listeners
  std::string roomsEndpoint;
  std::unique_ptr<platform::device::FixedLocationService> location;  // outlives the device that points to it
  std::unique_ptr<platform::device::LinuxDevice> device;
  std::unique_ptr<platform::device::FixedClock> clock;
  std::unique_ptr<platform::notify::DesktopNotifier> notifier;
  std::unique_ptr<platform::notify::Reminders> reminders;
  std::unique_ptr<platform::ads::HouseAdNetwork> ads;
  std::unique_ptr<platform::engine::Engine> engine;
};

}  // namespace app
