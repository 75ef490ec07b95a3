#pragma once
// The real local time of the machine (time zone and daylight saving from the C library).

#include "platform/device/Clock.h"

namespace platform::device {

class SystemClock : public Clock {
 public:
  LocalDateTime Now() const override;
};

}  // namespace platform::device
