#pragma once
// One day of the reminder's week table: whether a reminder may fall on it and at what time of day.
// Scene data writes it as {"dayName": "Monday", "alowRemind": true, "time": "19:00"}.

#include "platform/engine/FieldTraits.h"

#include <string>

namespace meta {
struct DayOfWeek {
  std::string dayName;      // for the designer; not read
  bool alowRemind = false;  // a reminder may fall on this day
  std::string time;         // "HH:MM" or "HH:MM:SS"; a text that does not read as a time is 00:00:00

  // Seconds after midnight of `time`.
  int SecondsOfDay() const;
};
}  // namespace meta

namespace platform::engine {
template <>
struct FieldTraits<meta::DayOfWeek> {
  using DayOfWeek = meta::DayOfWeek;
  static constexpr bool kSupported = true;
  static platform::data::Json ToJson(const DayOfWeek& d) {
    return platform::data::Json{{"dayName", d.dayName}, {"alowRemind", d.alowRemind}, {"time", d.time}};
  }
  static bool FromJson(const platform::data::Json& j, DayOfWeek& out);
};
}  // namespace platform::engine
