#pragma once
// A location service with a set position, for tests and scripted runs. Start() moves to the status the
// test chose (running by default); a test can then move it on with SetStatus() to play out a slow or
// failing start.

#include "platform/device/LocationService.h"

namespace platform::device {

class FixedLocationService : public LocationService {
 public:
  FixedLocationService(double latitude, double longitude);

  bool IsEnabledByUser() const override { return enabledByUser; }
  void SetEnabledByUser(bool enabled) override { enabledByUser = enabled; }
  void Start() override;
  LocationStatus Status() const override { return status; }
  LocationFix LastFix() const override { return fix; }
  void Stop() override { status = LocationStatus::Stopped; }

  void SetStatusAfterStart(LocationStatus next) { statusAfterStart = next; }
  void SetStatus(LocationStatus next);  // Running delivers the position as the last fix
  int StartCount() const { return starts; }

 private:
  double latitude = 0;                                          // the position reported
  double longitude = 0;
  bool enabledByUser = true;                                    // the user's setting
  LocationStatus statusAfterStart = LocationStatus::Running;    // where Start() leads
  LocationStatus status = LocationStatus::Stopped;              // now
  LocationFix fix;                                              // valid once running
  int starts = 0;                                               // Start() calls so far
};

}  // namespace platform::device
