#pragma once
// Reminders as systemd user timers: for each id a .service that shows the notification (through
// DesktopNotifier's command) and a .timer that starts it at the reminder's moment, written into the
// user's systemd configuration folder ($XDG_CONFIG_HOME/systemd/user, by default ~/.config/systemd/user)
// and started through `systemctl --user`. The timer fires whether or not the program runs, and
// catches up after the computer was off (Persistent=true).
//
// systemd has no "every n days from this moment" rule, so a repeating reminder lists its next
// showings one OnCalendar= line each (kMaxShowings of them, in UTC); the program writes the timer anew
// whenever it schedules again. Texts are written as quoted ExecStart= arguments: control characters
// become spaces and '\', '"', '%', '$' and ';' are escaped, so no text can add a line to the unit or
// reach a shell (none runs).

#include "platform/notify/DesktopNotifier.h"
#include "platform/notify/Reminders.h"

#include <string>
#include <vector>

namespace platform::notify {

class SystemdUserTimers : public Reminders {
 public:
  static constexpr int kMaxShowings = 60;  // OnCalendar= lines of a repeating reminder

  struct Settings {
    std::string unitPrefix;     // unit names are unitPrefix + "-reminder-" + id (letters, digits, '-', '_')
    std::string appName;        // the notification's sender and the units' description
    std::string configFolder;   // "" = $XDG_CONFIG_HOME/systemd/user or ~/.config/systemd/user
    DesktopNotifier::Runner runner;  // runs systemctl; null = start it and wait
    std::string notifySend;     // the notification programs the units run; "" = looked up in PATH
    std::string gdbus;
  };

  explicit SystemdUserTimers(Settings settings);

  bool Schedule(const Reminder& reminder) override;
  void Cancel(int id) override;
  int ShowDue(long long) override { return 0; }  // the timers show their own

  // Whether a user service manager answers here (its private socket under $XDG_RUNTIME_DIR).
  static bool UserManagerRuns();
  static std::string DefaultConfigFolder();

  // The files' text, for `reminder` under the unit name `unit`.
  std::string ServiceText(const std::string& unit, const Reminder& reminder) const;
  std::string TimerText(const std::string& unit, const Reminder& reminder) const;
  std::string UnitName(int id) const;
  const std::string& ConfigFolder() const { return settings.configFolder; }

  static std::string ExecArgument(const std::string& text);  // one quoted ExecStart= argument
  static std::string UnitValue(const std::string& text);     // a plain setting's value: one line, '%' doubled, no '\\'
  static std::string CalendarUtc(long long utcSeconds);      // "2026-12-29 18:00:00 UTC"

 private:
  int Systemctl(const std::vector<std::string>& arguments) const;

  Settings settings;
};

}  // namespace platform::notify
