#pragma once
// The desktop's local reminders: a notification with a title and a text, shown at a given moment
// (and, when it repeats, again every so many seconds) even when the program that asked for it is not
// running. There is one pending reminder per id: scheduling an id again replaces it, cancelling
// removes it. What a phone's notifications add (a background colour, vibration, the LED, a big icon,
// exact or inexact timing) does not exist on a desktop and is not part of this interface.

#include <string>

namespace platform::notify {

struct Reminder {
  int id = 1;                   // one pending reminder per id
  long long dueUtc = 0;         // seconds since 1970-01-01 00:00 UTC of the first showing
  long long repeatSeconds = 0;  // 0: shown once; otherwise again every this many seconds
  std::string title;            // the notification's summary line
  std::string message;          // its body
};

class Reminders {
 public:
  virtual ~Reminders() = default;

  virtual bool Schedule(const Reminder& reminder) = 0;  // false when the facility refused it
  virtual void Cancel(int id) = 0;                      // nothing pending under `id` is fine
  // Shows what came due while nothing could show it (a facility that fires by itself shows nothing
  // here); the number shown.
  virtual int ShowDue(long long nowUtc) = 0;
};

}  // namespace platform::notify
