#pragma once
// The device as the game sees it: who it is, what language it speaks, what time it is, where it is,
// and the few things it can do for the game outside the game's window.

#include "platform/device/Clock.h"
#include "platform/device/ShareOutcome.h"

#include <string>

namespace platform::device {

class LocationService;

class Device {
 public:
  virtual ~Device() = default;

  virtual std::string UniqueIdentifier() = 0;  // stable for this installation, at least five characters
  virtual std::string SystemLanguage() = 0;    // a language name of the country table, or "Unknown"
  virtual LocalDateTime Now() const = 0;       // local date and time
  virtual LocationService& Location() = 0;     // off unless the platform has one the user allowed
  virtual bool OpenUrl(const std::string& url) = 0;  // http and https addresses only; false when refused
  // The share sheet: hands `text` (with `subject` where the platform has one) to the user's choice;
  // `done` is called exactly once, from a later Poll, with what came of it.
  virtual void ShareText(const std::string& subject, const std::string& text, ShareDone done) = 0;
  virtual void Poll() {}                       // hands over what has come in; once a frame, on the game's thread
  virtual void Quit() = 0;                     // asks the frame loop to end after this frame
  virtual bool QuitRequested() const = 0;      // read by the frame loop
};

}  // namespace platform::device
