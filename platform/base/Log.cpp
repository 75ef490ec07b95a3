/*
 * Sends each message through one path, Log: count it if it is an error, show it to the observer,
 * then print it to stderr unless quiet mode drops it. The settings are atomics, apart from the
 * program name.
 */
#include "platform/base/Log.h"
#include "platform/base/LogName.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>

namespace platform::base {
namespace {
std::atomic<bool> quietLog{false};
std::atomic<int> errorCount{0};
char programName[64] = "";  // written once at start-up, before any thread logs
std::atomic<LogObserver> observer{nullptr};

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log(LogLevel level, std::string_view message) {
  if (level == LogLevel::Error) errorCount.fetch_add(1, std::memory_order_relaxed);
  // Comes before the quiet test, so the observer also sees messages that are not printed.
  if (LogObserver watch = observer.load(std::memory_order_acquire)) watch(level, message);
  if (quietLog.load(std::memory_order_relaxed) && level < LogLevel::Warning) return;
  // The length is passed along because a string_view need not end in a null character.
  std::fprintf(stderr, "%s%s%s: %.*s\n", programName, *programName ? " " : "", LevelName(level),
               static_cast<int>(message.size()), message.data());
}

void LogF(LogLevel level, const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 1023 characters plus the terminator.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  Log(level, buffer);
}

void SetLogQuiet(bool quiet) { quietLog.store(quiet, std::memory_order_relaxed); }

void SetLogName(std::string_view name) {
  // Keeps at most 63 characters, leaving room for the terminator that copy does not write.
  const size_t length = std::min(name.size(), sizeof programName - 1);
  name.copy(programName, length);
  programName[length] = '\0';
}
void SetLogObserver(LogObserver watch) { observer.store(watch, std::memory_order_release); }

int LoggedErrorCount() { return errorCount.load(std::memory_order_relaxed); }

}  // namespace platform::base
