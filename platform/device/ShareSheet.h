#pragma once
// The desktop's share sheet. A text goes to one helper program, chosen by what the session has:
// - the clipboard: wl-copy on Wayland (WAYLAND_DISPLAY set), else xclip or xsel on X11 (DISPLAY set),
//   the text on the helper's standard input;
// - an e-mail draft when the session has a display but none of those tools: xdg-email (the desktop's
//   standard helper) opens a new message with the subject and the text in the user's mail program;
// - nothing otherwise (a console, a session without the tools): the share fails at once, saying why.
// The share counts as done only when the helper exited with status 0. Its outcome is handed over by
// Poll on the game's thread, never from inside Share; a helper that has not ended after the timeout
// is sent SIGTERM and the share counts as failed. No shell sees the text: it travels as the helper's
// input or as one argument. Nothing here blocks except WaitForHelpers, which runs without a frame
// loop to keep (scripted runs).

#include "platform/device/ShareOutcome.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::device {

class ShareSheet {
 public:
  // A helper program and how it is given the text.
  struct Helper {
    ShareChannel channel = ShareChannel::None;
    std::vector<std::string> argv;  // the whole command line; the text is one of them when not on input
    bool textOnInput = false;       // the text is written to the helper's standard input
  };

  ShareSheet() = default;
  ~ShareSheet();  // helpers still running are left to finish; their outcomes are dropped
  ShareSheet(const ShareSheet&) = delete;
  ShareSheet& operator=(const ShareSheet&) = delete;

  // Starts the share; `done` is called exactly once, from a later Poll.
  void Share(const std::string& subject, const std::string& text, ShareDone done);
  void Poll();  // feeds the helpers their input, reaps them, and hands over the outcomes that are in
  // Blocks until every helper has ended or run out of time (their outcomes wait for the next Poll).
  void WaitForHelpers();
  std::size_t Pending() const { return jobs.size(); }  // shares whose outcome is not handed over yet

  void SetTimeout(std::chrono::milliseconds value) { timeout = value; }
  // The helper the session offers for this share, as described above; nullopt when it has none.
  static std::optional<Helper> FindHelper(const std::string& subject, const std::string& text);

 private:
  using Clock = std::chrono::steady_clock;
  struct Job {
    pid_t pid = -1;
    int inputFd = -1;                   // still open while input is left to write
    std::string input;                  // what goes to the helper's standard input
    std::size_t written = 0;
    bool inputBroken = false;           // the helper stopped reading before the end
    Clock::time_point deadline;
    ShareChannel channel = ShareChannel::None;
    std::string program;                // for messages
    ShareDone done;
    std::optional<ShareOutcome> outcome;  // set once the share is over
  };

  void Advance(Job& job);  // writes, reaps and times out one job without handing anything over
  static void CloseInput(Job& job);
  void ReapAbandoned();

  std::vector<Job> jobs;               // in the order they were started
  std::vector<pid_t> abandoned;        // helpers sent SIGTERM after their time, reaped when they end
  std::chrono::milliseconds timeout{10000};
};

}  // namespace platform::device
