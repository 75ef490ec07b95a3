/*
 * Turns each share into a job that is over once its outcome is set. Share checks the text, picks
 * and starts the helper and makes a first Advance; Poll and WaitForHelpers advance the job from
 * there. Only Poll calls the handlers, so a share refused at once still reports through it.
 * Helpers that overrun their deadline move to the abandoned list, which keeps their pids until
 * they are collected.
 */
#include "platform/device/ShareSheet.h"

#include "platform/device/ProcessLauncher.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace platform::device {
namespace {

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One line of at most kMaxShareSubject bytes: control characters become spaces, and a cut never
// splits a UTF-8 sequence.
std::string CleanSubject(const std::string& subject) {
  std::string line = subject;
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  if (line.size() <= kMaxShareSubject) return line;
  // With a three-byte character at bytes 255 to 257, byte 256 is a continuation byte (10xxxxxx),
  // so end steps back to 255 and the whole character is dropped.
  std::size_t end = kMaxShareSubject;
  while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
  line.resize(end);
  return line;
}

ShareOutcome Failed(ShareChannel channel, std::string message) { return {false, channel, std::move(message)}; }

std::string Seconds(std::chrono::milliseconds ms) {
  // 1500 ms reads "1.5 s" and 10000 ms "10 s"; anything below a tenth is cut off.
  const long long whole = ms.count() / 1000, tenths = ms.count() % 1000 / 100;
  return std::to_string(whole) + (tenths ? "." + std::to_string(tenths) : "") + " s";
}

}  // namespace

ShareSheet::~ShareSheet() {
  for (Job& job : jobs) {
    CloseInput(job);
    // A job with an outcome has no child left to collect here: it was never started, is already
    // reaped, or sits in the abandoned list.
    if (job.pid > 0 && !job.outcome) {
      int status = 0;
      ::waitpid(job.pid, &status, WNOHANG);
    }
  }
  ReapAbandoned();
}

std::optional<ShareSheet::Helper> ShareSheet::FindHelper(const std::string& subject, const std::string& text) {
  const bool wayland = EnvironmentSet("WAYLAND_DISPLAY"), x11 = EnvironmentSet("DISPLAY");
  if (wayland) {
    if (std::string tool = FindProgram("wl-copy"); !tool.empty()) return Helper{ShareChannel::Clipboard, {tool}, true};
  }
  // Also reached in a Wayland session without wl-copy when DISPLAY is set as well.
  if (x11) {
    if (std::string tool = FindProgram("xclip"); !tool.empty()) {
      return Helper{ShareChannel::Clipboard, {tool, "-selection", "clipboard"}, true};
    }
    if (std::string tool = FindProgram("xsel"); !tool.empty()) {
      return Helper{ShareChannel::Clipboard, {tool, "--clipboard", "--input"}, true};
    }
  }
  if (wayland || x11) {
    if (std::string tool = FindProgram("xdg-email"); !tool.empty()) {
      return Helper{ShareChannel::EmailDraft, {tool, "--utf8", "--subject", CleanSubject(subject), "--body", text}, false};
    }
  }
  return std::nullopt;
}

void ShareSheet::Share(const std::string& subject, const std::string& text, ShareDone done) {
  Job job;
  job.done = std::move(done);
  // Fixed when the share starts, so a later SetTimeout does not move it.
  job.deadline = Clock::now() + timeout;
  std::optional<Helper> helper;
  if (text.empty()) {
    job.outcome = Failed(ShareChannel::None, "there is nothing to share");
  } else if (text.size() > kMaxShareText) {
    job.outcome = Failed(ShareChannel::None, "the text is longer than " + std::to_string(kMaxShareText) + " bytes");
  } else if (text.find('\0') != std::string::npos) {
    // A program argument ends at its first NUL, so xdg-email would receive only part of such a
    // text.
    job.outcome = Failed(ShareChannel::None, "the text holds a NUL character");
  } else if (!(helper = FindHelper(subject, text))) {
    job.outcome = Failed(ShareChannel::None,
                         "this session has no clipboard tool (wl-copy, xclip or xsel) and no e-mail helper (xdg-email)");
  }
  if (helper) {
    job.channel = helper->channel;
    job.program = BaseName(helper->argv.front());
    SpawnedProcess child;
    std::string error;
    if (SpawnProcess(helper->argv, helper->textOnInput, &child, &error)) {
      job.pid = child.pid;
      job.inputFd = child.inputFd;
      if (helper->textOnInput) job.input = text;
      // Writes what the pipe takes at once; an outcome reached here still waits in jobs for the
      // next Poll.
      Advance(job);
    } else {
      job.outcome = Failed(job.channel, error.empty() ? "could not start " + job.program : error);
    }
  }
  jobs.push_back(std::move(job));
}

void ShareSheet::CloseInput(Job& job) {
  if (job.inputFd < 0) return;
  ::close(job.inputFd);
  job.inputFd = -1;
}

void ShareSheet::Advance(Job& job) {
  if (job.outcome) return;
  if (job.pid <= 0) {
    job.outcome = Failed(job.channel, "could not start " + job.program);
    return;
  }
  while (job.inputFd >= 0 && job.written < job.input.size()) {
    const long n = WriteSomeWithoutSigpipe(job.inputFd, job.input, job.written);
    if (n < 0) {
      job.inputBroken = true;
      CloseInput(job);
    } else if (n == 0) {
      break;  // the pipe is full: the rest goes in a later turn
    } else {
      job.written += static_cast<std::size_t>(n);
    }
  }
  // Closing the write end is what tells the helper that the text is complete. A helper without
  // input has nothing to write and no descriptor, so this does nothing for it.
  if (job.written >= job.input.size()) CloseInput(job);  // the end of the text

  int status = 0;
  pid_t reaped = 0;
  while ((reaped = ::waitpid(job.pid, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (reaped == job.pid) {
    CloseInput(job);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      // Status 0 alone is not enough: a helper that quit after part of the text has not taken the
      // share.
      if (job.inputBroken || job.written < job.input.size()) {
        job.outcome = Failed(job.channel, job.program + " stopped reading before the end of the text");
      } else {
        job.outcome = ShareOutcome{true, job.channel, job.channel == ShareChannel::EmailDraft ? kDraftOpenedMessage : kCopiedMessage};
      }
    } else if (WIFEXITED(status)) {
      job.outcome = Failed(job.channel, job.program + " exited with status " + std::to_string(WEXITSTATUS(status)));
    } else {
      job.outcome = Failed(job.channel, job.program + " was ended by signal " + std::to_string(WTERMSIG(status)));
    }
  } else if (reaped < 0) {
    CloseInput(job);  // reaped elsewhere: its status is lost
    // Tested after waitpid, so a helper that finished late but before this turn is still judged by
    // its exit status.
    job.outcome = Failed(job.channel, "the end of " + job.program + " was not seen");
  } else if (Clock::now() >= job.deadline) {
    ::kill(job.pid, SIGTERM);
    CloseInput(job);
    // The signal does not collect the child; its pid is kept so that later polls can, or it would
    // stay a zombie.
    abandoned.push_back(job.pid);
    job.outcome = Failed(job.channel, job.program + " did not finish within " + Seconds(timeout));
  }
}

void ShareSheet::ReapAbandoned() {
  for (std::size_t i = 0; i < abandoned.size();) {
    int status = 0;
    const pid_t reaped = ::waitpid(abandoned[i], &status, WNOHANG);
    if (reaped == abandoned[i] || (reaped < 0 && errno == ECHILD)) {
      abandoned[i] = abandoned.back();
      abandoned.pop_back();
    } else {
      ++i;
    }
  }
}

void ShareSheet::Poll() {
  if (!abandoned.empty()) ReapAbandoned();
  if (jobs.empty()) return;
  for (Job& job : jobs) Advance(job);
  // Hand over in the order the shares began; a handler may start another share meanwhile.
  std::vector<Job> finished;
  for (auto it = jobs.begin(); it != jobs.end();) {
    if (it->outcome) {
      // Finished jobs leave the list before any handler runs: a handler that calls Share appends
      // to jobs, which could move the storage under a loop over it, and a job already taken out
      // cannot be handed over twice.
      finished.push_back(std::move(*it));
      it = jobs.erase(it);
    } else {
      ++it;
    }
  }
  for (Job& job : finished) {
    if (job.done) job.done(*job.outcome);
  }
}

void ShareSheet::WaitForHelpers() {
  for (;;) {
    bool running = false;
    // Ends even when a helper hangs, because Advance gives its job an outcome at the deadline.
    for (Job& job : jobs) {
      Advance(job);
      running |= !job.outcome;
    }
    if (!running) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace platform::device
