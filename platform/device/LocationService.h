#pragma once
// The device's location service as the country lookup uses it: asked whether the user allows it (and
// told when the player changes that in the game), started, polled for its status until it runs or
// fails, read for its last fix, stopped.

namespace platform::device {

enum class LocationStatus { Stopped, Initializing, Running, Failed };

struct LocationFix {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  bool valid = false;    // a fix has been obtained
};

class LocationService {
 public:
  virtual ~LocationService() = default;
  virtual bool IsEnabledByUser() const = 0;  // the user allows location access
  // The player's choice in the game's settings. A service that asks the system for the permission
  // asks it here; one with nothing to allow ignores it.
  virtual void SetEnabledByUser(bool enabled) = 0;
  virtual void Start() = 0;
  virtual LocationStatus Status() const = 0;
  virtual LocationFix LastFix() const = 0;   // kept after Stop()
  virtual void Stop() = 0;
};

}  // namespace platform::device
