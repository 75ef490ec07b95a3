/*
 * Keeps reminders in a JSON file and shows the due ones when asked. No list is held in memory:
 * each change reads the file through Pending, edits that list and writes it back whole through
 * Write. Two objects changing the same file at once would therefore overwrite each other's edits.
 */
#include "platform/notify/PendingReminders.h"

#include "platform/base/Log.h"
#include "platform/data/Json.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace platform::notify {
namespace {
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxTextBytes = 1024;
}  // namespace

PendingReminders::PendingReminders(std::string file, const DesktopNotifier* notifier)
    : file(std::move(file)), notifier(notifier) {}

// Checks entry by entry, so one malformed reminder does not cost the others. A skipped entry stays
// in the file until the next Write, which stores only what was read here.
std::vector<Reminder> PendingReminders::Pending() const {
  std::vector<Reminder> out;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return out;
  const auto json = data::ReadJsonFile(file, nullptr, kMaxFileBytes);
  if (!json || !json->is_array()) return out;
  for (const data::Json& entry : *json) {
    if (!entry.is_object()) continue;
    const auto id = data::CheckedToInt<int>(entry.value("id", data::Json()));
    const auto due = data::CheckedToInt<long long>(entry.value("due", data::Json()));
    const auto repeat = data::CheckedToInt<long long>(entry.value("repeat", data::Json()));
    const data::Json title = entry.value("title", data::Json()), message = entry.value("message", data::Json());
    if (!id || !due || !repeat || *repeat < 0 || !title.is_string() || !message.is_string()) continue;
    Reminder r;
    r.id = *id, r.dueUtc = *due, r.repeatSeconds = *repeat;
    r.title = title.get<std::string>().substr(0, kMaxTextBytes);
    r.message = message.get<std::string>().substr(0, kMaxTextBytes);
    out.push_back(std::move(r));
  }
  return out;
}

std::optional<Reminder> PendingReminders::Find(int id) const {
  for (Reminder& r : Pending()) {
    if (r.id == id) return std::move(r);
  }
  return std::nullopt;
}

bool PendingReminders::Write(const std::vector<Reminder>& reminders) const {
  data::Json list = data::Json::array();
  for (const Reminder& r : reminders) {
    list.push_back({{"id", r.id}, {"due", r.dueUtc}, {"repeat", r.repeatSeconds}, {"title", r.title}, {"message", r.message}});
  }
  std::error_code ec;
  const std::filesystem::path path = file;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::string temporary = file + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // A text cut at kMaxTextBytes may end inside a UTF-8 character. The replace handler
    // substitutes such bytes, where the default one would throw.
    out << list.dump(2, ' ', false, data::Json::error_handler_t::replace) << "\n";
    if (!out.good()) return false;
  }
  // The inner block has closed the stream by now, so its buffer is flushed before the rename puts
  // the new list in place of the old one.
  std::filesystem::rename(temporary, path, ec);
  return !ec;
}

bool PendingReminders::Schedule(const Reminder& reminder) {
  std::vector<Reminder> all = Pending();
  // Removing the old entry first keeps one reminder per id.
  std::erase_if(all, [&](const Reminder& r) { return r.id == reminder.id; });
  all.push_back(reminder);
  const bool ok = Write(all);
  if (!ok) base::LogF(base::LogLevel::Warning, "no reminder: %s could not be written", file.c_str());
  return ok;
}

void PendingReminders::Cancel(int id) {
  std::vector<Reminder> all = Pending();
  if (std::erase_if(all, [&](const Reminder& r) { return r.id == id; }) > 0) Write(all);
}

// The count includes reminders that only reached the log. A failed notification is not kept for
// another try: it moves on or is removed like a shown one.
int PendingReminders::ShowDue(long long nowUtc) {
  std::vector<Reminder> all = Pending();
  int shown = 0;
  for (auto it = all.begin(); it != all.end();) {
    if (it->dueUtc > nowUtc) {
      ++it;
      continue;
    }
    ++shown;
    if (!notifier || !notifier->Show(it->title, it->message)) {
      base::LogF(base::LogLevel::Info, "reminder: %s: %s", it->title.c_str(), it->message.c_str());
    }
    if (it->repeatSeconds > 0) {
      // Missed showings collapse into one. With due 100, repeat 60 and now 250, the step is (150 /
      // 60 + 1) * 60 = 180 and the next due time 280. When now equals due the step is one full
      // repeat, so the result is later than now in both cases.
      it->dueUtc += ((nowUtc - it->dueUtc) / it->repeatSeconds + 1) * it->repeatSeconds;  // whole repeats past now
      ++it;
    } else {
      it = all.erase(it);
    }
  }
  if (shown > 0) Write(all);
  return shown;
}

}  // namespace platform::notify
