#pragma once
// The desktop Linux device.
// - Identifier: 32 lower-case hex digits from /dev/urandom, made on first use and kept in the file
//   "device-id" of the profile folder, so it survives restarts (a changed identifier would invalidate
//   the saved profile's check copies).
// - Language: from LC_ALL / LC_MESSAGES / LANG (see SystemLanguage.h).
// - Browser: xdg-open with the address as its only argument, through posix_spawn, never a shell.
// - Share sheet: the clipboard through wl-copy (Wayland), xclip or xsel (X11), else an e-mail draft
//   through xdg-email, whichever the session has (see ShareSheet.h); shared only when the helper exited
//   with status 0.
// - Location: off (no location service on the desktop) unless one is given.

#include "platform/device/Device.h"
#include "platform/device/NoLocationService.h"
#include "platform/device/ProcessLauncher.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/SystemClock.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::device {

class LinuxDevice : public Device {
 public:
  explicit LinuxDevice(std::string profileDirectory);

  std::string UniqueIdentifier() override;
  std::string SystemLanguage() override;
  LocalDateTime Now() const override { return clock->Now(); }
  LocationService& Location() override { return *location; }
  bool OpenUrl(const std::string& url) override;
  void ShareText(const std::string& subject, const std::string& text, ShareDone done) override {
    shareSheet.Share(subject, text, std::move(done));
  }
  void Poll() override { shareSheet.Poll(); }
  void Quit() override { quitRequested = true; }
  bool QuitRequested() const override { return quitRequested; }

  // Overrides for tests and scripted runs. Pointers are not owned and must outlive the device.
  void SetIdentifierOverride(std::string identifier) { identifierOverride = std::move(identifier); }
  void SetLanguageOverride(std::string language) { languageOverride = std::move(language); }
  void SetClock(const Clock* newClock) { clock = newClock ? newClock : &systemClock; }
  void SetLocationService(LocationService* service) { location = service ? service : &noLocation; }
  void SetBrowserCommand(std::string program) { browserCommand = std::move(program); }
  ShareSheet& Shares() { return shareSheet; }  // scripted runs wait for the helpers through it
  ProcessLauncher& Launcher() { return launcher; }  // tests wait for the helpers through it

 private:
  std::string LoadOrCreateIdentifier();

  std::string profileDirectory;                               // where "device-id" lives
  std::string identifier;                                     // cached once read or made
  std::optional<std::string> identifierOverride;              // set by tests
  std::optional<std::string> languageOverride;                // set by tests
  SystemClock systemClock;                                    // the default clock
  const Clock* clock = &systemClock;                          // the clock in use
  NoLocationService noLocation;                               // the default location service
  LocationService* location = &noLocation;                    // the service in use
  std::string browserCommand = "xdg-open";                    // opens an address
  ProcessLauncher launcher;                                   // helper programs started
  ShareSheet shareSheet;                                      // shares under way
  bool quitRequested = false;                                 // read by the frame loop
};

// True for an address the browser may be given: http:// or https:// (any case), a host, at most 8 kB,
// and no spaces or control characters.
bool IsOpenableUrl(const std::string& url);

}  // namespace platform::device
