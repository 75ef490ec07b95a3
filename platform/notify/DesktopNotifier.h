#pragma once
// The command that puts one notification on the desktop: notify-send where it is installed, else
// gdbus calling the freedesktop notification service. Arguments go to the program as an argument
// vector, never through a shell.

#include <functional>
#include <string>
#include <vector>

namespace platform::notify {

class DesktopNotifier {
 public:
  // Runs a command and returns its exit status (-1 when it could not be started).
  using Runner = std::function<int(const std::vector<std::string>& argv)>;

  // `appName` is what the desktop shows as the sender; the programs are looked up in PATH unless given.
  explicit DesktopNotifier(std::string appName, Runner runner = nullptr, std::string notifySend = "",
                           std::string gdbus = "");

  // The command for `title` and `message`, or empty when neither program is installed.
  std::vector<std::string> Command(const std::string& title, const std::string& message) const;
  bool Show(const std::string& title, const std::string& message) const;  // true when the command exited 0

  // The command with given program paths (tests: no lookup in PATH); "" for a program that is absent.
  static std::vector<std::string> CommandFor(const std::string& notifySend, const std::string& gdbus,
                                             const std::string& appName, const std::string& title,
                                             const std::string& message);
  static std::string GVariantString(const std::string& text);  // a GVariant text literal: '...' escaped
  static std::string PlainLine(const std::string& text);       // control characters become spaces
  static int RunAndWait(const std::vector<std::string>& argv);  // the default runner

 private:
  std::string appName;
  Runner runner;
  std::string notifySend, gdbus;  // full paths; "" for a program that is absent
};

}  // namespace platform::notify
