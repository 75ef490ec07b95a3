#pragma once
// The device's local date and time behind an interface, so tests can set the day and the hour.

namespace platform::device {

struct LocalDateTime {
  int year = 2000;
  int month = 1;      // 1..12
  int day = 1;        // 1..31
  int hour = 0;       // 0..23
  int minute = 0;     // 0..59
  int second = 0;     // 0..60
  int dayOfWeek = 6;  // Sunday 0, Monday 1 ... Saturday 6
  int utcOffsetSeconds = 0;  // local time minus UTC at this moment (daylight saving included)
};

// Seconds since 1970-01-01 00:00 UTC of a local date and time, through its offset: the same moment
// reads the same before and after a daylight-saving change or a move to another time zone.
long long UtcSeconds(const LocalDateTime& t);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() const = 0;  // the local date and time at this moment
};

}  // namespace platform::device
