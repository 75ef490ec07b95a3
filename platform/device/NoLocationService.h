#pragma once
// The desktop's location service: location access is off, and starting it fails.

#include "platform/device/LocationService.h"

namespace platform::device {

class NoLocationService : public LocationService {
 public:
  bool IsEnabledByUser() const override { return false; }
  void SetEnabledByUser(bool) override {}  // there is nothing to allow
  void Start() override { status = LocationStatus::Failed; }
  LocationStatus Status() const override { return status; }
  LocationFix LastFix() const override { return {}; }
  void Stop() override { status = LocationStatus::Stopped; }

 private:
  LocationStatus status = LocationStatus::Stopped;  // Failed after a start
};

}  // namespace platform::device
