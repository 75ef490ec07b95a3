// The reminder's date arithmetic (the day it falls on, its time of day, its repeat) over a table of
// week tables and start moments, and what a start of its scene leaves pending: exactly one reminder,
// in the player's language, with what came due while the game was away shown first.

#include "meta/CallNotifications.h"
#include "platform/engine/Engine.h"
#include "platform/notify/PendingReminders.h"
#include "tests/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meta::test {
using core::test::ProfileFixture;

namespace {

std::vector<DayOfWeek> Week(const std::string& allowed, const std::vector<std::string>& times) {
  static const char* names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  std::vector<DayOfWeek> week;
  for (int i = 0; i < 7; ++i) week.push_back({names[i], allowed[i] == 'x', times[times.size() == 1 ? 0 : i]});
  return week;
}

platform::device::LocalDateTime At(int dayOfWeek, int hour, int minute, int second = 0) {
  platform::device::LocalDateTime t{2026, 12, 20 + dayOfWeek, hour, minute, second, dayOfWeek};  // 20 Dec 2026 is a Sunday
  return t;
}

TEST(CallNotificationsTest, ReminderDayTimeAndRepeat) {
  struct Case {
    const char* name;
    std::string allowed;              // Monday first: x = a reminder may fall on the day
    std::vector<std::string> times;   // one for every day, or seven
    int minDate;
    bool loop;
    platform::device::LocalDateTime now;
    bool scheduled;
    int days;
    long long delay, repeat;
  };
  const std::vector<std::string> at19 = {"19:00"};
  const std::vector<std::string> perDay = {"08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00"};
  const Case cases[] = {
      // The examples: four days later at 19:00, from before and after 19:00.
      {"MorningStart", "xxxxxxx", at19, 4, true, At(2, 10, 30), true, 4, 376200, 4 * 86400},
      {"EveningStart", "xxxxxxx", at19, 4, true, At(2, 20, 15), true, 4, 341100, 4 * 86400},
      // Thursday not allowed, started on a Sunday: Friday, five days on.
      {"SkipsThursday", "xxx.xxx", at19, 4, true, At(0, 10, 30), true, 5, 5 * 86400 + 30600, 5 * 86400},
      // The time of the reminder's own day: Tuesday + 4 = Saturday (13:00), not the entry at n - 1.
      {"OwnDaysTime", "xxxxxxx", perDay, 4, true, At(2, 10, 0), true, 4, 4 * 86400 + 3 * 3600, 4 * 86400},
      // Past the end of the week: Saturday + 4 wraps to Wednesday.
      {"WrapsTheWeek", "xxxxxxx", perDay, 4, true, At(6, 10, 0), true, 4, 4 * 86400 + 0, 4 * 86400},
      // Only Monday allowed: from a Tuesday, 4 days on is Saturday, so the Monday after (6 days); 10
      // days on is the Friday after next, so the Monday 13 days on.
      {"NextAllowedDay", "x......", at19, 4, true, At(2, 19, 0), true, 6, 6 * 86400, 6 * 86400},
      {"PastSevenDays", "x......", at19, 10, true, At(2, 19, 0), true, 13, 13 * 86400, 13 * 86400},
      {"OnceOnly", "xxxxxxx", at19, 4, false, At(2, 10, 30), true, 4, 376200, 0},
      // Today's time already passed with no minimum: the next allowed day.
      {"TodayPassed", "xxxxxxx", at19, 0, true, At(3, 20, 0), true, 1, 86400 - 3600, 86400},
      {"LaterToday", "xxxxxxx", at19, 0, true, At(3, 18, 0), true, 0, 3600, 86400},
      {"NoTime", "xxxxxxx", {"soon"}, 4, true, At(2, 10, 30), true, 4, 4 * 86400 - 37800, 4 * 86400},
      {"NoDayAllowed", ".......", at19, 4, true, At(2, 10, 30), false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CallNotifications reminder;
    reminder.dayOfWeek = Week(c.allowed, c.times);
    reminder.minDate = c.minDate;
    reminder.loopRemind = c.loop;
    const auto plan = reminder.PlanAt(c.now);
    EXPECT_EQ(plan.scheduled, c.scheduled) << c.name;
    if (!plan.scheduled) continue;
    EXPECT_EQ(plan.days, c.days) << c.name;
    EXPECT_EQ(plan.delaySeconds, c.delay) << c.name;
    EXPECT_EQ(plan.repeatSeconds, c.repeat) << c.name;
  }
}

TEST(CallNotificationsTest, TimesOfDayRead) {
  const std::pair<const char*, int> cases[] = {{"19:00", 68400}, {"07:05:09", 25509}, {"0:00", 0}, {"23:59:59", 86399},
                                               {"24:00", 0},     {"19", 0},           {"", 0},     {"19:00 pm", 0}};
  for (const auto& [text, seconds] : cases) EXPECT_EQ((DayOfWeek{"", true, text}.SecondsOfDay()), seconds) << text;
}

class CallNotificationsStartTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    reminders = std::make_unique<platform::notify::PendingReminders>((dir / "reminders.json").string(), &notifier);
    CallNotifications::SetService(reminders.get());
  }
  void TearDown() override {
    CallNotifications::SetService(nullptr);
    ProfileFixture::TearDown();
  }
  void StartScene() {
    platform::engine::Engine e;
    auto* reminder = e.CreateObject("Reminder")->AddComponent<CallNotifications>();
    reminder->dayOfWeek = Week("xxxxxxx", {"19:00"});
    e.Frame(1.0 / 60);
  }
  std::vector<std::vector<std::string>> shown;  // the notification commands run
  platform::notify::DesktopNotifier notifier{"Game", [this](const std::vector<std::string>& argv) {
                                       shown.push_back(argv);
                                       return 0;
                                     }, "notify-send", ""};
  std::unique_ptr<platform::notify::PendingReminders> reminders;
};

TEST_F(CallNotificationsStartTest, EachStartLeavesOneReminderInThePlayersLanguage) {
  device.now = At(2, 10, 30);
  core::Modules::indexLanguage = 0;
  StartScene();
  core::Modules::indexLanguage = 3;
  StartScene();
  const auto pending = reminders->Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, 1);
  EXPECT_EQ(pending[0].dueUtc, platform::device::UtcSeconds(device.now) + 376200);
  EXPECT_EQ(pending[0].repeatSeconds, 4 * 86400);
  EXPECT_EQ(pending[0].title, AllLanguages::Pick(AllLanguages::notifiTitle, 3));
  EXPECT_EQ(pending[0].message, AllLanguages::Pick(AllLanguages::notifiContent, 3));
  EXPECT_NE(pending[0].message, AllLanguages::Pick(AllLanguages::notifiContent, 0));
  EXPECT_TRUE(shown.empty());
}

TEST_F(CallNotificationsStartTest, AReminderDueWhileAwayIsShownAtTheNextStart) {
  device.now = At(2, 10, 30);  // Tuesday: the reminder falls on Saturday at 19:00
  StartScene();
  device.now = At(6, 18, 59);
  StartScene();
  EXPECT_TRUE(shown.empty()) << "not due yet";
  const long long due = reminders->Pending().at(0).dueUtc;
  device.now = {2026, 12, 31, 9, 0, 0, 4};  // Thursday: the reminder set on Saturday fell on Wednesday 19:00
  StartScene();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].back(), AllLanguages::Pick(AllLanguages::notifiContent, 0));
  const auto pending = reminders->Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].dueUtc, platform::device::UtcSeconds(device.now) + 4 * 86400 + 36000);
  EXPECT_GT(pending[0].dueUtc, due);
}

}  // namespace
}  // namespace meta::test
