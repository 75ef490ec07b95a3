// The desktop's reminders: the systemd user timer and service written into a configuration folder
// of the test's own (systemctl is a recording runner, so no session bus is needed), texts that try
// to break out of the unit files, and the fallback file shown when due at the next start.

#include "platform/device/ProcessLauncher.h"
#include "platform/notify/DesktopNotifier.h"
#include "platform/notify/PendingReminders.h"
#include "platform/notify/SystemdUserTimers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform::notify::test {
namespace {

using notify::Reminder;
using Argv = std::vector<std::string>;

// A file that is missing or cannot be opened reads as "", so the comparison in the test fails
// rather than the read.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Only position 0 of a line counts. A hostile text that holds "ExecStart=" in the middle of a line
// is therefore not taken for a setting.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

// Gives each test a folder named after the process and the test, so parallel runs do not meet, and
// removes it before and after. SetUp does not create the folder: the code under test has to make
// what it needs, or the test does so itself.
class RemindersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("plovantix-notify-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The runner records each command in calls instead of running it and answers every one with
  // exitStatus. It captures the fixture, so the returned object must not outlive the test.
  notify::SystemdUserTimers Timers(int exitStatus = 0) {
    notify::SystemdUserTimers::Settings s;
    s.unitPrefix = "game";
    s.appName = "Game";
    s.configFolder = (dir / "systemd" / "user").string();
    s.notifySend = "/usr/bin/notify-send";
    s.runner = [this, exitStatus](const Argv& argv) {
      calls.push_back(argv);
      return exitStatus;
    };
    return notify::SystemdUserTimers(s);
  }
  // Matches the unit prefix "game" from Timers() and the id 1 from Repeating(); changing either
  // breaks the paths here.
  std::filesystem::path Unit(const char* extension) const { return dir / "systemd" / "user" / (std::string("game-reminder-1") + extension); }

  std::filesystem::path dir;
  std::vector<Argv> calls;
};

// The shared sample: id 1, every four days. Tests copy it and change single fields, and the
// expected dates below are counted from this due time.
Reminder Repeating() {
  Reminder r;
  r.id = 1;
  r.dueUtc = 1798311600;  // 2026-12-26 19:00:00 UTC
  r.repeatSeconds = 4 * 86400;
  r.title = "Game";
  r.message = "Hurry back!";
  return r;
}

TEST_F(RemindersTest, ScheduleWritesTheTimerAndServiceAndStartsTheTimer) {
  auto timers = Timers();
  ASSERT_TRUE(timers.Schedule(Repeating()));
  const std::string timer = Read(Unit(".timer"));
  const auto showings = LinesStartingWith(timer, "OnCalendar=");
  // A repeat is written out as a fixed number of absolute moments, one line each, so the third is
  // the due time plus 8 days, which crosses into the new year.
  ASSERT_EQ(showings.size(), static_cast<size_t>(notify::SystemdUserTimers::kMaxShowings));
  EXPECT_EQ(showings[0], "OnCalendar=2026-12-26 19:00:00 UTC");
  EXPECT_EQ(showings[1], "OnCalendar=2026-12-30 19:00:00 UTC") << "whole days apart: the time of day stays";
  EXPECT_EQ(showings[2], "OnCalendar=2027-01-03 19:00:00 UTC");
  EXPECT_NE(timer.find("Persistent=true\n"), std::string::npos);
  EXPECT_NE(timer.find("Unit=game-reminder-1.service\n"), std::string::npos);
  EXPECT_NE(timer.find("WantedBy=timers.target\n"), std::string::npos);
  EXPECT_EQ(LinesStartingWith(Read(Unit(".service")), "ExecStart="),
            (std::vector<std::string>{R"(ExecStart="/usr/bin/notify-send" "--app-name=Game" "--" "Game" "Hurry back!")"}));
  // The comparison covers the order too: systemd must reload before it knows the new files, and
  // restart makes a timer that is already running take up the new times.
  EXPECT_EQ(calls, (std::vector<Argv>{{"systemctl", "--user", "daemon-reload"},
                                       {"systemctl", "--user", "enable", "game-reminder-1.timer"},
                                       {"systemctl", "--user", "restart", "game-reminder-1.timer"}}));

  // The same id with no repeat, one hour later: the file must now hold the single moment 20:00 and
  // nothing left over from the first schedule.
  Reminder once = Repeating();
  once.repeatSeconds = 0;
  once.dueUtc += 3600;
  ASSERT_TRUE(timers.Schedule(once));
  EXPECT_EQ(LinesStartingWith(Read(Unit(".timer")), "OnCalendar="),
            (std::vector<std::string>{"OnCalendar=2026-12-26 20:00:00 UTC"}))
      << "scheduling again replaces the showings";
  // The two files are the timer and the service. A temporary file left from writing would make
  // three; the recording runner creates no links of its own.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "systemd" / "user"), {}), 2) << "no other files";
}

TEST_F(RemindersTest, CancelStopsAndRemovesTheTimer) {
  auto timers = Timers();
  timers.Cancel(1);
  EXPECT_TRUE(calls.empty()) << "nothing pending: nothing to do";
  ASSERT_TRUE(timers.Schedule(Repeating()));
  // Drops the commands from Schedule so that the comparison below sees only those of Cancel.
  calls.clear();
  timers.Cancel(1);
  EXPECT_FALSE(std::filesystem::exists(Unit(".timer")));
  EXPECT_FALSE(std::filesystem::exists(Unit(".service")));
  // "disable --now" both stops the timer and takes it out of the start-up set; the reload then
  // makes the manager forget the removed files.
  EXPECT_EQ(calls, (std::vector<Argv>{{"systemctl", "--user", "disable", "--now", "game-reminder-1.timer"},
                                       {"systemctl", "--user", "daemon-reload"}}));
}

TEST_F(RemindersTest, AManagerThatRefusesMakesScheduleFail) {
  // Each command exits with 1, so success has to depend on what systemctl answers and not just on
  // the files being written.
  auto timers = Timers(1);
  EXPECT_FALSE(timers.Schedule(Repeating()));
}

TEST_F(RemindersTest, TextsCannotAddLinesOrReachAShell) {
  struct Case {
    const char* text;
    const char* argument;  // as ExecStart= holds it
  };
  // Line breaks become spaces, since a new line would start a new setting. systemd itself expands
  // % and $ in a command line, so both are doubled, and a semicolon can separate commands, so it
  // is written as \x3b. Backquotes stay, as no shell reads the line. The last case needs the x
  // delimiter because its text contains the two characters that end a plain raw string.
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"two\nlines\r[Service]\nExecStart=/bin/sh", R"("two lines [Service] ExecStart=/bin/sh")"},
      {"quote\" and \\ back", R"("quote\" and \\ back")"},
      {"100% of $HOME ${X}", R"("100%% of $$HOME $${X}")"},
      {";", R"("\x3b")"},
      {"a; rm -rf ~", R"("a\x3b rm -rf ~")"},
      {"`id` $(id)", R"x("`id` $$(id)")x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notify::SystemdUserTimers::ExecArgument(c.text), c.argument) << c.text;
    Reminder r = Repeating();
    r.message = c.text;
    r.title = c.text;
    const std::string service = Timers().ServiceText("game-reminder-1", r);
    EXPECT_EQ(LinesStartingWith(service, "ExecStart=").size(), 1u) << c.text;
    // The two headings are the service text's own. The case with "[Service]" after a line break
    // would make a third if the break got through.
    EXPECT_EQ(LinesStartingWith(service, "[").size(), 2u) << c.text;
  }
  // A backslash at the end of a line joins it to the next in a unit file, so it becomes a slash,
  // and the line break after it a space.
  EXPECT_EQ(notify::SystemdUserTimers::UnitValue("50% off\\\nnext"), "50%% off/ next");
  // gdbus reads GVariant text: quotes and backslashes are escaped inside the literal.
  EXPECT_EQ(notify::DesktopNotifier::GVariantString("it's \\ here"), R"('it\'s \\ here')");
  // The first argument is the path of notify-send and the second that of gdbus. An empty path
  // means the program is absent: gdbus is used without notify-send, and with neither the command
  // is empty.
  const auto command = notify::DesktopNotifier::CommandFor("", "/usr/bin/gdbus", "Game", "T", "-m");
  ASSERT_FALSE(command.empty());
  EXPECT_EQ(command[0], "/usr/bin/gdbus");
  EXPECT_EQ(notify::DesktopNotifier::CommandFor("/bin/notify-send", "", "Game", "T", "-m"),
            (Argv{"/bin/notify-send", "--app-name=Game", "--", "T", "-m"}))
      << "a text that starts with '-' is no option";
  EXPECT_TRUE(notify::DesktopNotifier::CommandFor("", "", "Game", "T", "m").empty());
}

// Where systemd's own checker is installed, the files written for hostile texts are units it takes
// without a complaint (no unbalanced quotes, no unknown escapes, no stray settings).
TEST_F(RemindersTest, SystemdTakesTheUnitsWrittenForHostileTexts) {
  const std::string analyze = device::FindProgram("systemd-analyze");
  if (analyze.empty()) GTEST_SKIP() << "systemd-analyze is not installed here";
  notify::SystemdUserTimers::Settings s;
  s.unitPrefix = "game";
  s.appName = "Game 100% \\ \"x\"";
  s.configFolder = (dir / "units").string();
  s.notifySend = "/bin/true";  // a program that exists, standing in for notify-send
  // Reports success without running anything, so the test never touches the user's real timers.
  s.runner = [](const Argv&) { return 0; };
  notify::SystemdUserTimers timers(s);
  Reminder r = Repeating();
  r.title = "a;b \"c\" \\ $HOME %n";
  r.message = "line\n[Service]\nExecStart=/bin/sh -c 'id' ; `id` $(id) \\";
  ASSERT_TRUE(timers.Schedule(r));
  const std::string units = (dir / "units" / "game-reminder-1").string();
  // popen captures standard output only, so standard error is joined to it to catch the checker's
  // complaints.
  const std::string command = analyze + " verify --man=no " + units + ".timer " + units + ".service 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << output;
  // Checked besides the status, so that a warning which still exits with 0 fails the test as well.
  EXPECT_EQ(output, "");
}

TEST_F(RemindersTest, CalendarMomentsInUtc) {
  // The epoch itself, the leap day of a century year divisible by 400, and the last second of a
  // day.
  const std::pair<long long, const char*> cases[] = {{0, "1970-01-01 00:00:00 UTC"},
                                                     {951782400, "2000-02-29 00:00:00 UTC"},
                                                     {1798847999, "2027-01-01 23:59:59 UTC"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(notify::SystemdUserTimers::CalendarUtc(seconds), text);
}

TEST_F(RemindersTest, PendingRemindersAreShownWhenDueAndRepeatInWholeSteps) {
  Argv shown;
  // The runner keeps only the latest command. With no gdbus path, that command is one for
  // notify-send, whose last argument is the message.
  notify::DesktopNotifier notifier("Game", [&](const Argv& argv) {
    shown = argv;
    return 0;
  }, "notify-send", "");
  const std::string file = (dir / "reminders.json").string();
  notify::PendingReminders pending(file, &notifier);
  Reminder once = Repeating();
  once.id = 2;
  once.repeatSeconds = 0;
  ASSERT_TRUE(pending.Schedule(Repeating()));
  ASSERT_TRUE(pending.Schedule(once));
  ASSERT_TRUE(pending.Schedule(Repeating()));  // replaces id 1
  EXPECT_EQ(pending.Pending().size(), 2u);

  // One second early nothing may be shown and no command run.
  EXPECT_EQ(pending.ShowDue(Repeating().dueUtc - 1), 0);
  EXPECT_TRUE(shown.empty());
  // Showings fall on days 0, 4 and 8, and the check comes on day 9. Missed repeats are shown once,
  // not three times, so the result is 2: one for each reminder. The next showing is then day 12.
  const long long later = Repeating().dueUtc + 9 * 86400;  // two repeats and a day past the first showing
  EXPECT_EQ(pending.ShowDue(later), 2);
  EXPECT_EQ(shown.back(), "Hurry back!");
  ASSERT_EQ(pending.Pending().size(), 1u) << "the one-time reminder is gone";
  EXPECT_EQ(pending.Find(1)->dueUtc, Repeating().dueUtc + 12 * 86400) << "the next whole step after now";

  pending.Cancel(1);
  EXPECT_TRUE(pending.Pending().empty());
}

TEST_F(RemindersTest, ADamagedFallbackFileCountsAsEmpty) {
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "reminders.json").string();
  // An empty file, a cut-off one, entries of the wrong type or without their fields, a due time
  // too large for a 64-bit integer, and a negative repeat.
  const char* bodies[] = {"", "{", "[1, \"x\", {\"id\": 1}]", "[{\"id\": 1, \"due\": 1e300, \"repeat\": 0, \"title\": \"a\", \"message\": \"b\"}]",
                          "[{\"id\": 1, \"due\": 5, \"repeat\": -3, \"title\": \"a\", \"message\": \"b\"}]"};
  for (const char* body : bodies) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // PendingReminders reads it.
    std::ofstream(file, std::ios::trunc) << body;
    notify::PendingReminders pending(file, nullptr);
    EXPECT_TRUE(pending.Pending().empty()) << body;
    // The moment lies far beyond the due time 5 in the last body, so an entry wrongly kept would
    // come due here.
    EXPECT_EQ(pending.ShowDue(1LL << 40), 0) << body;
    ASSERT_TRUE(pending.Schedule(Repeating())) << body;
    EXPECT_EQ(pending.Pending().size(), 1u) << "scheduling writes a good file again: " << body;
  }
}

}  // namespace
}  // namespace platform::notify::test
