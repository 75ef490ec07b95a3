#pragma once
// A clock that stands still until a test sets or advances it. Dates are normalised (31 January plus a
// day is 1 February) and the day of the week follows the date.

#include "platform/device/Clock.h"

namespace platform::device {

class FixedClock : public Clock {
 public:
  FixedClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  LocalDateTime Now() const override { return now; }
  void Set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  void Advance(long long seconds);  // forwards (or backwards when negative)
  // The local time's distance from UTC; the local time stays as it is (a move to another zone, a
  // daylight-saving change: set both with Set and SetUtcOffset).
  void SetUtcOffset(int seconds) { now.utcOffsetSeconds = seconds; }

 private:
  LocalDateTime now;  // the time reported
};

}  // namespace platform::device
