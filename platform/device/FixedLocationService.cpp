/*
 * Plays out location statuses on demand, handing over the configured position when the status
 * becomes Running; Start fails while the user setting is off.
 */
#include "platform/device/FixedLocationService.h"

namespace platform::device {

FixedLocationService::FixedLocationService(double lat, double lon) : latitude(lat), longitude(lon) {}

void FixedLocationService::Start() {
  ++starts;
  SetStatus(enabledByUser ? statusAfterStart : LocationStatus::Failed);
}

void FixedLocationService::SetStatus(LocationStatus next) {
  status = next;
  if (next == LocationStatus::Running) fix = {latitude, longitude, true};
}

}  // namespace platform::device
