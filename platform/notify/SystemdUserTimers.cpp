/*
 * Turns each reminder into a pair of systemd unit files and has the user's service manager load
 * them. Schedule checks for a notification program, writes both files and then runs systemctl;
 * Cancel undoes this in the opposite direction. The file texts come from ServiceText and
 * TimerText, which pass outside text through ExecArgument or UnitValue. The unit name, built from
 * prefix and id, is the only link between the two calls, so the prefix must stay the same from one
 * run to the next.
 */
#include "platform/notify/SystemdUserTimers.h"

#include "platform/base/Log.h"
#include "platform/device/ProcessLauncher.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace platform::notify {
namespace {
// The civil date of a day count since 1970-01-01 (Howard Hinnant's algorithm).
void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  // Moves the origin to 1 March of year 0, so the leap day falls at the end of a counted year. Day
  // 0 becomes 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives day 1, month 1 and
  // year 369 + 1600 + 1 = 1970.
  z += 719468;
  // Division truncates toward zero; the shift for negative z makes it round down, so doe stays
  // within 0 to 146096.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the counted year that began in March, so they belong to the next
  // civil year.
  y = static_cast<long long>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

// Written beside the target and renamed over it, so the manager does not read a half-written unit.
// The inner block closes the stream before the rename.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path temporary = path.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.good()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  return !ec;
}
}  // namespace

SystemdUserTimers::SystemdUserTimers(Settings s) : settings(std::move(s)) {
  if (settings.configFolder.empty()) settings.configFolder = DefaultConfigFolder();
  if (!settings.runner) settings.runner = &DesktopNotifier::RunAndWait;
  if (settings.notifySend.empty()) settings.notifySend = device::FindProgram("notify-send");
  if (settings.gdbus.empty()) settings.gdbus = device::FindProgram("gdbus");
  std::string prefix;
  // The prefix becomes part of file names and systemctl arguments, so other characters, such as
  // '/' and spaces, are dropped. "my app" and "myapp" thus share their units.
  for (char c : settings.unitPrefix) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (plain) prefix += c;
  }
  settings.unitPrefix = prefix.empty() ? "app" : prefix;
}

std::string SystemdUserTimers::DefaultConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative path is ignored, since it would depend on the current folder.
  if (config && config[0] == '/') return std::string(config) + "/systemd/user";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config/systemd/user";
}

bool SystemdUserTimers::UserManagerRuns() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/' || device::FindProgram("systemctl").empty()) return false;
  std::error_code ec;
  // An error while looking counts as no manager, because exists then returns false.
  return std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", ec);
}

std::string SystemdUserTimers::UnitName(int id) const { return settings.unitPrefix + "-reminder-" + std::to_string(id); }

// Works in one pass, so the backslashes it adds are not escaped again: 50% "off" becomes "50%%
// \"off\"".
std::string SystemdUserTimers::ExecArgument(const std::string& text) {
  std::string out = "\"";
  for (char c : DesktopNotifier::PlainLine(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '%': out += "%%"; break;   // a unit specifier otherwise
      case '$': out += "$$"; break;   // an environment variable otherwise
      case ';': out += "\\x3b"; break;  // a lone ";" would end the command
      default: out += c;
    }
  }
  return out + "\"";
}

std::string SystemdUserTimers::UnitValue(const std::string& text) {
  std::string out;
  for (char c : DesktopNotifier::PlainLine(text)) {
    if (c == '%') out += '%';
    out += c == '\\' ? '/' : c;  // a line ending in '\' would go on into the next
  }
  return out;
}

std::string SystemdUserTimers::CalendarUtc(long long utcSeconds) {
  long long days = utcSeconds / 86400, rest = utcSeconds % 86400;
  // Division truncates toward zero, so times before 1970 leave a negative rest. For -1, days 0 and
  // rest -1 become days -1 and rest 86399: 1969-12-31 23:59:59.
  if (rest < 0) rest += 86400, days -= 1;
  long long y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld:%02lld UTC", y, m, d, rest / 3600, rest / 60 % 60, rest % 60);
  return text;
}

// With both program paths empty, ExecStart= would have no command; Schedule turns that case away
// before it gets here.
std::string SystemdUserTimers::ServiceText(const std::string& unit, const Reminder& reminder) const {
  const auto command = DesktopNotifier::CommandFor(settings.notifySend, settings.gdbus, settings.appName,
                                                   reminder.title, reminder.message);
  std::string exec;
  for (const std::string& argument : command) exec += (exec.empty() ? "" : " ") + ExecArgument(argument);
  return "[Unit]\nDescription=" + UnitValue(settings.appName) + " reminder (" + unit + ")\n\n[Service]\nType=oneshot\nExecStart=" +
         exec + "\n";
}

std::string SystemdUserTimers::TimerText(const std::string& unit, const Reminder& reminder) const {
  std::string text = "[Unit]\nDescription=" + UnitValue(settings.appName) + " reminder (" + unit + ")\n\n[Timer]\n";
  const int showings = reminder.repeatSeconds > 0 ? kMaxShowings : 1;
  // A due time of 0 repeating every 86400 seconds gives 60 lines, from 1970-01-01 to 1970-03-01.
  // After the last one the timer has nothing left to fire until Schedule writes it again.
  for (int i = 0; i < showings; ++i) text += "OnCalendar=" + CalendarUtc(reminder.dueUtc + i * reminder.repeatSeconds) + "\n";
  return text + "Persistent=true\nAccuracySec=1min\nUnit=" + unit + ".service\n\n[Install]\nWantedBy=timers.target\n";
}

int SystemdUserTimers::Systemctl(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {"systemctl", "--user"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return settings.runner(argv);
}

// The systemctl order matters: daemon-reload makes the manager read the new files, enable brings
// the timer back at the next login, and restart applies it now. The first failure ends the chain
// but leaves the files in place, where Cancel can still find them.
bool SystemdUserTimers::Schedule(const Reminder& reminder) {
  const std::string unit = UnitName(reminder.id);
  if (settings.notifySend.empty() && settings.gdbus.empty()) {
    base::LogF(base::LogLevel::Warning, "no reminder: neither notify-send nor gdbus is installed");
    return false;
  }
  std::error_code ec;
  const std::filesystem::path folder = settings.configFolder;
  // An error here is not checked, as the writes below fail when the folder is missing.
  std::filesystem::create_directories(folder, ec);
  if (!WriteFile(folder / (unit + ".service"), ServiceText(unit, reminder)) ||
      !WriteFile(folder / (unit + ".timer"), TimerText(unit, reminder))) {
    base::LogF(base::LogLevel::Warning, "no reminder: the timer could not be written into %s", folder.string().c_str());
    return false;
  }
  // A timer already running keeps its old showings until it is restarted.
  const bool ok = Systemctl({"daemon-reload"}) == 0 && Systemctl({"enable", unit + ".timer"}) == 0 &&
                  Systemctl({"restart", unit + ".timer"}) == 0;
  if (!ok) base::LogF(base::LogLevel::Warning, "the user service manager did not take the reminder timer %s", unit.c_str());
  return ok;
}

void SystemdUserTimers::Cancel(int id) {
  const std::string unit = UnitName(id);
  const std::filesystem::path folder = settings.configFolder;
  std::error_code ec;
  const bool present = std::filesystem::exists(folder / (unit + ".timer"), ec);
  // An id that was never scheduled costs no systemctl run.
  if (!present) return;
  // Comes before the removal, because disable needs the unit to exist; --now also stops the
  // running timer. The closing daemon-reload makes the manager forget the deleted files.
  Systemctl({"disable", "--now", unit + ".timer"});
  std::filesystem::remove(folder / (unit + ".timer"), ec);
  std::filesystem::remove(folder / (unit + ".service"), ec);
  Systemctl({"daemon-reload"});
}

}  // namespace platform::notify
