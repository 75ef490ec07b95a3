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
namespace platform::device {
class FixedClock;
class LinuxDevice;
}  // namespace platform::device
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

 private:
  void StartService(const Options& options, const std::string& profile);

  std::unique_ptr<platform::store::SettingsStore> store;
  std::unique_ptr<platform::services::EmbeddedService> service;  // the embedded service, when the game started one
  std::string serviceAddress;
  std::unique_ptr<platform::device::LinuxDevice> device;
  std::unique_ptr<platform::device::FixedClock> clock;
  std::unique_ptr<platform::engine::Engine> engine;
};

}  // namespace app
