/*
 * These tests check the calendar arithmetic of FixedClock, the sanity of SystemClock and the
 * conversion of a local time to UTC seconds. Both clocks hand out a LocalDateTime, which carries
 * its own offset from UTC, and UtcSeconds needs nothing else to place it in time. FixedClock moves
 * only when told to, which lets the tests step over month ends, leap days and the end of summer
 * time.
 */
#include "platform/device/FixedClock.h"
#include "platform/device/SystemClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace platform::device::test {
namespace {

void ExpectTime(const LocalDateTime& t, int year, int month, int day, int hour, int minute, int second, int dayOfWeek) {
  EXPECT_EQ(t.year, year);
  EXPECT_EQ(t.month, month);
  EXPECT_EQ(t.day, day);
  EXPECT_EQ(t.hour, hour);
  EXPECT_EQ(t.minute, minute);
  EXPECT_EQ(t.second, second);
  EXPECT_EQ(t.dayOfWeek, dayOfWeek);
}

TEST(FixedClock, StandsStillAndCountsTheCalendar) {
  FixedClock clock(2019, 3, 7, 10, 30, 0);  // a Thursday
  ExpectTime(clock.Now(), 2019, 3, 7, 10, 30, 0, 4);
  ExpectTime(clock.Now(), 2019, 3, 7, 10, 30, 0, 4);
  // Three days and 8:30 hours take Thursday 10:30 to Sunday 19:00; the days of the week count from
  // Sunday as 0.
  clock.Advance(3 * 86400 + 8 * 3600 + 30 * 60);
  ExpectTime(clock.Now(), 2019, 3, 10, 19, 0, 0, 0);  // Sunday
  clock.Set(2024, 2, 28, 23, 59, 59);
  clock.Advance(1);
  ExpectTime(clock.Now(), 2024, 2, 29, 0, 0, 0, 4);  // leap day
  clock.Set(2026, 12, 31, 23, 0, 0);
  clock.Advance(3600);
  ExpectTime(clock.Now(), 2027, 1, 1, 0, 0, 0, 5);
  clock.Advance(-86400);
  ExpectTime(clock.Now(), 2026, 12, 31, 0, 0, 0, 4);
  // Without a time of day the clock is set to midnight, and the 32nd of January runs on into
  // February.
  clock.Set(2026, 1, 32);  // normalised
  ExpectTime(clock.Now(), 2026, 2, 1, 0, 0, 0, 0);
}

TEST(SystemClock, GivesAPlausibleLocalTime) {
  const LocalDateTime now = SystemClock().Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.dayOfWeek, 6);
}

TEST(UtcSeconds, TheSameMomentReadsTheSameInEveryZone) {
  struct Case {
    const char* what;
    LocalDateTime local;
    long long utc;
  };
  const Case cases[] = {
      {"the epoch", {1970, 1, 1, 0, 0, 0, 4, 0}, 0},
      {"noon in Paris in winter", {2026, 12, 22, 12, 0, 0, 2, 3600}, 1797937200},
      {"the same moment in New York", {2026, 12, 22, 6, 0, 0, 2, -5 * 3600}, 1797937200},
      {"02:30 CEST before summer time ends", {2026, 10, 25, 2, 30, 0, 0, 7200}, 1792888200},
      {"02:30 CET an hour later", {2026, 10, 25, 2, 30, 0, 0, 3600}, 1792891800},
      {"a leap day", {2024, 2, 29, 0, 0, 0, 4, 0}, 1709164800},
  };
  // The offset is taken away from the local time: noon in Paris less one hour and 06:00 in New
  // York plus five are both 11:00 UTC.
  for (const Case& c : cases) EXPECT_EQ(UtcSeconds(c.local), c.utc) << c.what;
  // The system clock's offset brings it to the C library's own count.
  const std::time_t before = std::time(nullptr);
  // The reading lies between two calls of the C library's clock, so a second that ticks over
  // meanwhile does no harm.
  const long long now = UtcSeconds(SystemClock().Now());
  EXPECT_GE(now, static_cast<long long>(before));
  EXPECT_LE(now, static_cast<long long>(std::time(nullptr)));
}

TEST(FixedClock, KeepsItsUtcOffsetWhenSetOrAdvanced) {
  FixedClock clock(2026, 10, 25, 2, 59, 50);
  clock.SetUtcOffset(7200);
  const long long before = UtcSeconds(clock.Now());
  clock.Advance(5);
  EXPECT_EQ(clock.Now().utcOffsetSeconds, 7200);
  clock.Set(2026, 10, 25, 2, 0, 5);  // summer time ended: the hour again, one hour less ahead of UTC
  clock.SetUtcOffset(3600);
  // The wall clock went back 3585 seconds from 02:59:50 to 02:00:05, but the offset fell by 3600,
  // which leaves 15 seconds gone by.
  EXPECT_EQ(UtcSeconds(clock.Now()) - before, 15);
}

}  // namespace
}  // namespace platform::device::test
