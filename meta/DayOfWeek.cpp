/*
 * Converts a day's time text to seconds after midnight and reads a day from JSON, where a missing
 * key takes its default but a wrongly typed one rejects the entry.
 */
#include "meta/DayOfWeek.h"

#include <cstdio>
#include <utility>

namespace meta {
int DayOfWeek::SecondsOfDay() const {
  int hour = 0, minute = 0, second = 0, used = 0;
  const int read = std::sscanf(time.c_str(), "%2d:%2d%n:%2d%n", &hour, &minute, &used, &second, &used);
  // used is the length matched so far, so leftover text is refused: "19:00" matches all 5
  // characters and gives 68400, while "19:00pm" gives 0.
  if (read < 2 || used != static_cast<int>(time.size())) return 0;
  if (read < 3) second = 0;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return 0;
  return hour * 3600 + minute * 60 + second;
}
}  // namespace meta

namespace platform::engine {
bool FieldTraits<meta::DayOfWeek>::FromJson(const platform::data::Json& j, DayOfWeek& out) {
  if (!j.is_object()) return false;
  DayOfWeek d;
  const platform::data::Json name = j.value("dayName", platform::data::Json("")), allow = j.value("alowRemind", platform::data::Json(false)),
                       time = j.value("time", platform::data::Json(""));
  if (!name.is_string() || !allow.is_boolean() || !time.is_string()) return false;
  d.dayName = name.get<std::string>();
  d.alowRemind = allow.get<bool>();
  d.time = time.get<std::string>();
  out = std::move(d);
  return true;
}
}  // namespace platform::engine
