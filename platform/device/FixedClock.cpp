/*
 * Keeps the reported time as calendar fields and moves it by a round trip through seconds since
 * the epoch. Set and Advance both convert with ToSeconds and rebuild the fields with Normalised,
 * so out-of-range values roll over and the weekday is worked out anew.
 */
#include "platform/device/FixedClock.h"

#include <ctime>

namespace platform::device {
namespace {
// Calendar arithmetic in UTC, where no day is 23 or 25 hours long.
LocalDateTime Normalised(long long secondsSinceEpoch) {
  const auto t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

long long ToSeconds(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return static_cast<long long>(timegm(&tm));
}
}  // namespace

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second) {
  Set(year, month, day, hour, minute, second);
}

void FixedClock::Set(int year, int month, int day, int hour, int minute, int second) {
  // The seconds carry no zone offset, so it is put aside and restored around the conversion, which
  // turns 32 January into 1 February.
  const int offset = now.utcOffsetSeconds;
  now = Normalised(ToSeconds(year, month, day, hour, minute, second));
  now.utcOffsetSeconds = offset;
}

void FixedClock::Advance(long long seconds) {
  const int offset = now.utcOffsetSeconds;
  now = Normalised(ToSeconds(now.year, now.month, now.day, now.hour, now.minute, now.second) + seconds);
  now.utcOffsetSeconds = offset;
}

}  // namespace platform::device
