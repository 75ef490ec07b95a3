#pragma once
// The device's location service as the country lookup uses it: asked whether the user allows it,
// started, polled for its status until it runs or fails, read for its last fix, stopped.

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
  virtual void Start() = 0;
  virtual LocationStatus Status() const = 0;
  virtual LocationFix LastFix() const = 0;   // kept after Stop()
  virtual void Stop() = 0;
};

}  // namespace platform::device
