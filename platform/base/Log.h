#pragma once
// Logging and the check-log-return macro used for programmer errors.
// Nothing here throws: a failed check logs one line on stderr and returns from the caller.

#include <cstdio>
#include <string_view>

namespace platform::base {

enum class LogLevel { Debug, Info, Warning, Error };

void Log(LogLevel level, std::string_view message);           // one line on stderr, prefixed by the level
void LogF(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void SetLogQuiet(bool quiet);                                  // true: only warnings and errors are printed
int LoggedErrorCount();                                        // errors logged since start (tests read it)

// Sees every logged line, printed or not, on the thread that logs it (the test binaries' error
// watch uses it); nullptr stops it.
using LogObserver = void (*)(LogLevel level, std::string_view message);
void SetLogObserver(LogObserver observer);

}  // namespace platform::base

// Returns `ret` from the enclosing function after logging when `cond` does not hold.
#define PV_CHECK_RETURN(cond, ret)                                                                 \
  do {                                                                                             \
    if (!(cond)) {                                                                                 \
      ::platform::base::LogF(::platform::base::LogLevel::Error, "check failed: %s (%s:%d)", #cond, \
                       __FILE__, __LINE__);                                                        \
      return ret;                                                                                  \
    }                                                                                              \
  } while (false)

#define PV_CHECK(cond) PV_CHECK_RETURN(cond, )
