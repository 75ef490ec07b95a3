#pragma once
// The reminder that calls the player back: each time its scene loads it replaces the one pending
// reminder (id 1) with a new one, at the time of day of the first allowed weekday on or after today
// plus minDate days, repeating (with loopRemind) every that many whole days.
//
// The week table has seven entries, Monday first. A day count that runs past the week wraps round
// to its start, so a reminder can come more than seven days later; the time read is always the
// reminder's own day's, and a repeat is whole days, so it keeps its time of day.

#include "meta/DayOfWeek.h"
#include "platform/device/Clock.h"
#include "platform/engine/Behaviour.h"

#include <vector>

namespace platform::notify {
class Reminders;
}  // namespace platform::notify

namespace meta {
class CallNotifications : public platform::engine::Behaviour<CallNotifications> {
 public:
  static constexpr const char* kClassName = "CallNotifications";
  static void Register(platform::engine::ClassBuilder<CallNotifications>& b);
  static constexpr int kReminderId = 1;

  // The facility reminders go to; without one set, none is scheduled.
  static void SetService(platform::notify::Reminders* service);

  void Start() override;  // shows what came due while the game was away, then schedules anew

  // Days from today to the first allowed weekday on or after today + minDateRemind; -1 when no day
  // of the table is allowed.
  int CountToDate(int minDateRemind) const;
  // Seconds from now to the time of day of the table's entry `index` (Monday = 0); negative when it
  // has passed today.
  int SecondOnDate(int index) const;

  struct Plan {
    bool scheduled = false;
    int days = 0;                 // n: whole days until the reminder's day
    long long delaySeconds = 0;   // from now to the reminder
    long long repeatSeconds = 0;  // 0 when it does not repeat
  };
  // The reminder for `now` (scheduled false when no day may carry one).
  Plan PlanAt(const platform::device::LocalDateTime& now);

  std::vector<DayOfWeek> dayOfWeek;  // seven entries, Monday first (scene data)
  int minDate = 4;                   // minimum number of days before the reminder
  int timeDelay = 10;                // the delay of the last schedule, in seconds
  bool loopRemind = true;            // the reminder repeats

 private:
  platform::device::LocalDateTime now;       // the moment the helpers compute from
};
}  // namespace meta
