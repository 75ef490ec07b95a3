#include "platform/device/Clock.h"

namespace platform::device {
namespace {
// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (Howard Hinnant's algorithm):
// plain arithmetic, no time-zone database and no range limit of time_t.
long long DaysFromCivil(long long year, long long month, long long day) {
  year -= month <= 2 ? 1 : 0;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yearOfEra = year - era * 400;
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}
}  // namespace

long long UtcSeconds(const LocalDateTime& t) {
  const long long local = DaysFromCivil(t.year, t.month, t.day) * 86400 + static_cast<long long>(t.hour) * 3600 +
                          static_cast<long long>(t.minute) * 60 + t.second;
  return local - t.utcOffsetSeconds;
}

}  // namespace platform::device
