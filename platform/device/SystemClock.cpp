/*
 * Takes the C library's current time and splits it into local calendar fields.
 */
#include "platform/device/SystemClock.h"

#include <ctime>

namespace platform::device {

LocalDateTime SystemClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     local.tm_wday, static_cast<int>(local.tm_gmtoff)};
}

}  // namespace platform::device
