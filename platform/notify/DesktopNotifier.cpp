/*
 * Builds an argument vector for whichever notification program is present and runs it through the
 * runner. Command passes the stored paths to the static CommandFor, and Show reports success only
 * for exit status 0. Every text goes through PlainLine on its way into a command, for gdbus inside
 * GVariantString.
 */
#include "platform/notify/DesktopNotifier.h"

#include "platform/device/ProcessLauncher.h"

#include <utility>

namespace platform::notify {

// The lookup happens once, here. An empty path asks for it, so absence can only be stated through
// CommandFor.
DesktopNotifier::DesktopNotifier(std::string appName, Runner runner, std::string notifySend, std::string gdbus)
    : appName(std::move(appName)),
      runner(runner ? std::move(runner) : Runner(&DesktopNotifier::RunAndWait)),
      notifySend(notifySend.empty() ? device::FindProgram("notify-send") : std::move(notifySend)),
      gdbus(gdbus.empty() ? device::FindProgram("gdbus") : std::move(gdbus)) {}

std::string DesktopNotifier::PlainLine(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // Without the cast, bytes from 0x80 up could be negative and turn into spaces, which would
    // break UTF-8 text.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = ' ';
  }
  return out;
}

// gdbus parses its arguments as GVariant text, so it's becomes 'it\'s' and cannot close the
// literal early.
std::string DesktopNotifier::GVariantString(const std::string& text) {
  std::string out = "'";
  for (char c : PlainLine(text)) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

std::vector<std::string> DesktopNotifier::CommandFor(const std::string& notifySend, const std::string& gdbus,
                                                     const std::string& appName, const std::string& title,
                                                     const std::string& message) {
  // "--" ends the options, so a text that starts with "-" stays a text.
  if (!notifySend.empty()) return {notifySend, "--app-name=" + PlainLine(appName), "--", PlainLine(title), PlainLine(message)};
  if (gdbus.empty()) return {};
  // The bare values follow the order of the Notify call: 0 replaces no earlier notification, '' is
  // no icon, [] and {} are no actions and hints, and -1 leaves the timeout to the desktop.
  return {gdbus, "call", "--session", "--dest", "org.freedesktop.Notifications", "--object-path",
          "/org/freedesktop/Notifications", "--method", "org.freedesktop.Notifications.Notify", GVariantString(appName),
          "0", "''", GVariantString(title), GVariantString(message), "[]", "{}", "-1"};
}

std::vector<std::string> DesktopNotifier::Command(const std::string& title, const std::string& message) const {
  return CommandFor(notifySend, gdbus, appName, title, message);
}

bool DesktopNotifier::Show(const std::string& title, const std::string& message) const {
  const auto argv = Command(title, message);
  return !argv.empty() && runner(argv) == 0;
}

int DesktopNotifier::RunAndWait(const std::vector<std::string>& argv) {
  device::ProcessLauncher launcher;
  if (!launcher.Launch(argv)) return -1;
  return launcher.WaitAll();
}

}  // namespace platform::notify
