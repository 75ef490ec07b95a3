#pragma once
// Reminders where no user service manager runs: kept in a small file of the program's folder and
// shown (through DesktopNotifier, or only written to the log without a notification program) by
// ShowDue, which the program calls when it starts. A repeating reminder then moves on to its next
// showing after now; a one-time reminder is removed. A file that cannot be read counts as empty.

#include "platform/notify/DesktopNotifier.h"
#include "platform/notify/Reminders.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::notify {

class PendingReminders : public Reminders {
 public:
  // `file` holds the pending reminders; `notifier` shows them (null: the log only).
  PendingReminders(std::string file, const DesktopNotifier* notifier);

  bool Schedule(const Reminder& reminder) override;
  void Cancel(int id) override;
  int ShowDue(long long nowUtc) override;

  std::vector<Reminder> Pending() const;  // what the file holds now
  std::optional<Reminder> Find(int id) const;

 private:
  bool Write(const std::vector<Reminder>& reminders) const;

  std::string file;
  const DesktopNotifier* notifier = nullptr;  // not owned
};

}  // namespace platform::notify
