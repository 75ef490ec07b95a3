/*
 * Plans one reminder from a seven-entry weekday table and schedules it with the service given to
 * SetService. Start calls ShowDue, cancels the reminder held under the same id, then schedules the
 * time PlanAt works out. PlanAt stores the moment in now, which CountToDate and SecondOnDate read,
 * so their results belong to the latest PlanAt call.
 */
#include "meta/CallNotifications.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "platform/base/Log.h"
#include "platform/device/Device.h"
#include "platform/notify/Reminders.h"

#include <algorithm>
#include <limits>

namespace meta {
namespace {
// Shared by all instances and not owned here: the service must stay alive while it is set.
platform::notify::Reminders* current = nullptr;
constexpr int kWeek = 7;
constexpr long long kDay = 86400;

// Shifts a Sunday-first day to a table that begins on Monday: Sunday 0 becomes 6, Monday 1 becomes
// 0. The outer modulo keeps a negative input in range.
int TablePosition(int dayOfWeekSundayFirst) { return ((dayOfWeekSundayFirst + 6) % kWeek + kWeek) % kWeek; }
}  // namespace

void CallNotifications::Register(platform::engine::ClassBuilder<CallNotifications>& b) {
  b.Field("dayOfWeek", &CallNotifications::dayOfWeek);
  b.Field("minDate", &CallNotifications::minDate);
  b.Field("timeDelay", &CallNotifications::timeDelay);
  b.Field("loopRemind", &CallNotifications::loopRemind);
}

void CallNotifications::SetService(platform::notify::Reminders* service) { current = service; }

int CallNotifications::CountToDate(int minDateRemind) const {
  if (dayOfWeek.size() != kWeek) return -1;
  const int start = std::max(minDateRemind, 0);
  // Seven tries cover each weekday once, so -1 means no day is allowed. From Friday, position 4,
  // with start 4, the first one tried is 8 % 7 = 1, Tuesday.
  for (int extra = 0; extra < kWeek; ++extra) {
    if (dayOfWeek[(TablePosition(now.dayOfWeek) + start + extra) % kWeek].alowRemind) return start + extra;
  }
  return -1;
}

int CallNotifications::SecondOnDate(int index) const {
  if (index < 0 || index >= static_cast<int>(dayOfWeek.size())) return 0;
  // Negative when the day's time is earlier than the present time of day. At 20:00 with a reminder
  // for 18:00 it is -7200, so two days ahead PlanAt gets 172800 - 7200 = 165600.
  return dayOfWeek[index].SecondsOfDay() - (now.hour * 3600 + now.minute * 60 + now.second);
}

CallNotifications::Plan CallNotifications::PlanAt(const platform::device::LocalDateTime& at) {
  now = at;
  Plan plan;
  int days = CountToDate(minDate);
  if (days < 0) return plan;
  long long delay = days * kDay + SecondOnDate((TablePosition(now.dayOfWeek) + days) % kWeek);
  if (delay <= 0) {  // today's time has passed (minDate 0): the next allowed day after today
    // Starting at days + 1 leaves today out. If today is the only allowed weekday, the count comes
    // back as 7.
    days = CountToDate(days + 1);
    delay = days * kDay + SecondOnDate((TablePosition(now.dayOfWeek) + days) % kWeek);
  }
  plan.scheduled = true;
  plan.days = days;
  plan.delaySeconds = delay;
  plan.repeatSeconds = loopRemind ? std::max(days, 1) * kDay : 0;  // a reminder later today repeats daily
  return plan;
}

void CallNotifications::Start() {
  if (!current || !core::Modules::device) return;
  const platform::device::LocalDateTime at = core::Modules::device->Now();
  const long long nowUtc = platform::device::UtcSeconds(at);
  current->ShowDue(nowUtc);
  // Comes before the plan is checked, so the old reminder is cancelled even when no new one
  // follows.
  current->Cancel(kReminderId);
  const Plan plan = PlanAt(at);
  if (!plan.scheduled) return;
  // timeDelay is an int, so a longer delay is capped here; the reminder itself uses the full
  // delaySeconds.
  timeDelay = static_cast<int>(std::min<long long>(plan.delaySeconds, std::numeric_limits<int>::max()));
  platform::base::LogF(platform::base::LogLevel::Debug, "reminder after %d days: in %lld s", plan.days, plan.delaySeconds);
  platform::notify::Reminder reminder;
  reminder.id = kReminderId;
  reminder.dueUtc = nowUtc + plan.delaySeconds;
  reminder.repeatSeconds = plan.repeatSeconds;
  reminder.title = AllLanguages::Pick(AllLanguages::notifiTitle, core::Modules::indexLanguage);
  reminder.message = AllLanguages::Pick(AllLanguages::notifiContent, core::Modules::indexLanguage);
  current->Schedule(reminder);
}
}  // namespace meta
