// The share sheet against stand-in helper programs in a PATH of their own: what the session offers,
// what the helper is given, and that only a helper's exit status 0 counts as shared.

#include "platform/device/LinuxDevice.h"
#include "tests/platform/device/DeviceTestFiles.h"
#include "platform/device/ShareSheet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace platform::device::test {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back after it.
class ScopedEnv {
 public:
  // The old value is copied before setenv runs, since that call may invalidate the pointer from
  // getenv. A null value removes the variable.
  ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty optional means the variable was not set before, which differs from being set to an
    // empty text.
    if (previous) ::setenv(name, previous->c_str(), 1);
    else ::unsetenv(name);
  }
  // A copy would restore the variable a second time, perhaps over a newer value.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name;
  std::optional<std::string> previous;
};

class ShareSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("share");
    ASSERT_FALSE(dir.empty());
    fs::create_directories(dir / "bin");
    // PATH holds this one folder, so the tools of the machine itself cannot be found. That is why
    // the scripts call cat and sleep by their full paths.
    path.emplace("PATH", (dir / "bin").c_str());
  }
  void TearDown() override {
    // PATH goes back to its old value before the folder it names is deleted.
    path.reset();
    fs::remove_all(dir);
  }

  // A stand-in helper named `name` in the test's PATH: it notes its arguments (one a line) in
  // name.args and its standard input in name.in, then runs `then` (a line of sh).
  void Helper(const std::string& name, const std::string& then = "exit 0") {
    const fs::path script = dir / "bin" / name;
    const std::string base = (dir / name).string();
    // The order matters: the process id is on disk before anything can end the script, and cat
    // reads the input to its end before the closing line runs. Even a helper that fails or is
    // killed there has left a full record.
    std::ofstream(script) << "#!/bin/sh\necho $$ > '" << base << ".pid'\n"
                          << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << base << ".args'\n"
                          << "/bin/cat > '" << base << ".in'\n"
                          << then << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  std::string Args(const std::string& name) const { return ReadFile(dir / (name + ".args")); }
  std::string Input(const std::string& name) const { return ReadFile(dir / (name + ".in")); }
  // The argument file serves as the proof of a run, so a test that looks again has to delete it in
  // between.
  bool Ran(const std::string& name) const { return fs::exists(dir / (name + ".args")); }

  // Shares and polls until the outcome is handed over; counts how often the handler ran.
  ShareOutcome ShareAndWait(ShareSheet& sheet, const std::string& subject, const std::string& text) {
    std::optional<ShareOutcome> got;
    calls = 0;
    sheet.Share(subject, text, [&](const ShareOutcome& o) {
      got = o;
      ++calls;
    });
    // Share must return before the handler runs, even for a refusal; callers get each outcome from
    // Poll.
    EXPECT_FALSE(got) << "handed over inside Share";
    // The wait gives up after 2000 rounds of 5 ms, about 10 seconds, so a lost outcome fails the
    // test instead of hanging it.
    for (int i = 0; i < 2000 && !got; ++i) {
      sheet.Poll();
      if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 3; ++i) sheet.Poll();  // and never again
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sheet.Pending(), 0u);
    // The fallback keeps the caller's comparisons valid, and its message shows up in their
    // failures.
    return got.value_or(ShareOutcome{false, ShareChannel::None, "<no outcome>"});
  }

  fs::path dir;
  // It is optional because the folder it points to exists only once SetUp has run.
  std::optional<ScopedEnv> path;
  int calls = 0;
};

// Substitutions, quotes, a line break and a line that looks like an option must all reach the
// helper byte for byte; a shell in between would change them.
const std::string kText = "Play Plovantix: https://play.example/store \xE2\x9C\x93 $(touch pwned) `id` \"quoted\" 'single'\n-x";

// The session's clipboard tool takes the text on its input; a session without one fails, saying why.
TEST_F(ShareSheetTest, WhatTheSessionHasDecidesWhichClipboardToolTakesTheText) {
  struct Case {
    const char* what;
    const char* wayland;
    const char* display;
    std::vector<std::string> tools;  // stand-ins in PATH
    const char* used;                // the one that runs; nullptr: none
    const char* args;                // the arguments it gets
  } cases[] = {
      {"Wayland", "wayland-0", nullptr, {"wl-copy", "xclip", "xsel"}, "wl-copy", ""},
      {"Wayland with X11 beside it", "wayland-0", ":0", {"wl-copy", "xclip"}, "wl-copy", ""},
      {"X11 on Wayland without wl-copy", "wayland-0", ":0", {"xclip", "xsel"}, "xclip", "-selection\nclipboard\n"},
      {"X11 with xclip", nullptr, ":0", {"xclip", "xsel", "wl-copy"}, "xclip", "-selection\nclipboard\n"},
      {"X11 with xsel only", nullptr, ":0", {"xsel", "xdg-email"}, "xsel", "--clipboard\n--input\n"},
      {"display, no tools", nullptr, ":0", {}, nullptr, ""},
      {"Wayland, X11 tools but no X11", "wayland-0", nullptr, {"xclip", "xsel"}, nullptr, ""},
      {"no display at all", nullptr, nullptr, {"wl-copy", "xclip", "xsel", "xdg-email"}, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is built anew for each case, or a tool from the case before would still be found.
    fs::remove_all(dir / "bin");
    fs::create_directories(dir / "bin");
    for (const std::string& tool : c.tools) Helper(tool);
    // Both variables are set or removed, so the session the tests run in has no influence.
    ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland), display("DISPLAY", c.display);
    ShareSheet sheet;
    const ShareOutcome outcome = ShareAndWait(sheet, "Quorbel", kText);
    EXPECT_EQ(outcome.shared, c.used != nullptr) << outcome.message;
    if (c.used) {
      EXPECT_EQ(outcome.channel, ShareChannel::Clipboard);
      EXPECT_EQ(outcome.message, kCopiedMessage);
      // For wl-copy the expected text is empty because it gets no arguments; the X11 tools have to
      // be told to use the clipboard.
      EXPECT_EQ(Args(c.used), c.args);
      EXPECT_EQ(Input(c.used), kText);
    } else {
      EXPECT_EQ(outcome.channel, ShareChannel::None);
      EXPECT_EQ(outcome.message, "this session has no clipboard tool (wl-copy, xclip or xsel) and no e-mail helper (xdg-email)");
    }
    for (const std::string& tool : c.tools) {
      if (!c.used || tool != c.used) {
        EXPECT_FALSE(Ran(tool)) << tool;
      }
      // The proof of this run is removed so that the next case does not mistake it for its own.
      fs::remove(dir / (tool + ".args"));
    }
    EXPECT_FALSE(fs::exists(dir / "pwned"));
  }
}

TEST_F(ShareSheetTest, WithoutAClipboardToolADisplaySessionGetsAnEmailDraft) {
  Helper("xdg-email");
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr), display("DISPLAY", ":0");
  ShareSheet sheet;
  // Left as it is, the line break could turn the second half of the subject into a mail header of
  // its own.
  const ShareOutcome outcome = ShareAndWait(sheet, "Quorbel\nBcc: someone@example.com", kText);
  EXPECT_TRUE(outcome.shared) << outcome.message;
  EXPECT_EQ(outcome.channel, ShareChannel::EmailDraft);
  EXPECT_EQ(outcome.message, kDraftOpenedMessage);
  // Each part is one argument; the subject stays one line.
  EXPECT_EQ(Args("xdg-email"), "--utf8\n--subject\nQuorbel Bcc: someone@example.com\n--body\n" + kText + "\n");
  // The body travels as an argument, so nothing is left for the standard input.
  EXPECT_EQ(Input("xdg-email"), "");
  EXPECT_FALSE(fs::exists(dir / "pwned"));

  // A long subject is cut at a character's edge.
  std::string subject;
  while (subject.size() < kMaxShareSubject + 10) subject += "\xC3\xA9";  // é, two bytes each
  // The single x shifts the two-byte characters so that an even limit falls inside one. Were the
  // limit 10, x and four of them would fill 9 bytes, and the fifth would need bytes 10 and 11, so
  // it is dropped whole.
  ShareAndWait(sheet, "x" + subject, "text");
  const std::string args = Args("xdg-email");
  // The 10 is the length of "--subject" with its line break; the piece runs from there up to the
  // line break before --body.
  const std::string cut = args.substr(args.find("--subject\n") + 10, args.find("\n--body") - args.find("--subject\n") - 10);
  EXPECT_EQ(cut.size(), kMaxShareSubject - 1);
  EXPECT_EQ(cut, "x" + subject.substr(0, kMaxShareSubject - 2));
}

TEST_F(ShareSheetTest, OnlyExitStatusZeroCountsAsShared) {
  struct Case {
    const char* what;
    const char* then;  // how the stand-in xclip ends
    bool shared;
    const char* message;
  } cases[] = {
      {"exit 0", "exit 0", true, kCopiedMessage},
      {"exit 1", "exit 1", false, "xclip exited with status 1"},
      {"exit 3", "exit 3", false, "xclip exited with status 3"},
      {"killed", "kill -9 $$", false, "xclip was ended by signal 9"},
  };
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr), display("DISPLAY", ":0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The script is written over on each pass, so only its ending changes from case to case.
    Helper("xclip", c.then);
    ShareSheet sheet;
    const ShareOutcome outcome = ShareAndWait(sheet, "Quorbel", kText);
    EXPECT_EQ(outcome.shared, c.shared);
    // The channel that was tried is named even when its helper failed.
    EXPECT_EQ(outcome.channel, ShareChannel::Clipboard);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(Input("xclip"), kText);
  }
}

TEST_F(ShareSheetTest, AHelperThatNeverEndsFailsAfterTheTimeoutAndIsStopped) {
  // With exec the sleep takes over the script's process id, the one in xclip.pid. Without it,
  // stopping that process would leave the sleep running.
  Helper("xclip", "exec /bin/sleep 60");
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr), display("DISPLAY", ":0");
  ShareSheet sheet;
  sheet.SetTimeout(std::chrono::milliseconds(300));
  bool called = false;
  // The test keeps its own flag for this share, because ShareAndWait follows only the one it
  // starts.
  sheet.Share("Quorbel", kText, [&](const ShareOutcome&) { called = true; });
  sheet.Poll();
  EXPECT_FALSE(called) << "still running: nothing yet";
  EXPECT_EQ(sheet.Pending(), 1u);
  // The second share uses the same sheet and times out as well. ShareAndWait expects nothing
  // pending at its end, so the first must be over by then too.
  const ShareOutcome outcome = ShareAndWait(sheet, "Quorbel", "second");  // waits out both
  EXPECT_TRUE(called);
  EXPECT_FALSE(outcome.shared);
  EXPECT_EQ(outcome.message, "xclip did not finish within 0.3 s");

  // The helper was stopped and reaped: no process of that id is left.
  const pid_t pid = std::stoi(ReadFile(dir / "xclip.pid"));
  bool gone = false;
  // The outcome may arrive before the process is reaped, so polling goes on for up to 2 seconds.
  for (int i = 0; i < 400 && !gone; ++i) {
    sheet.Poll();
    // Signal 0 sends nothing and only asks whether the process exists. One that has ended but was
    // not reaped still counts, so ESRCH proves both steps.
    gone = ::kill(pid, 0) != 0 && errno == ESRCH;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(gone);
}

TEST_F(ShareSheetTest, TextsThatCannotBeSharedAreRefusedWithoutStartingAnything) {
  Helper("xclip");
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr), display("DISPLAY", ":0");
  // The second text is one byte over the limit, and the third gives its length so that the NUL
  // stays inside it.
  const std::pair<std::string, const char*> cases[] = {
      {"", "there is nothing to share"},
      {std::string(kMaxShareText + 1, 'a'), "the text is longer than 16384 bytes"},
      {std::string("a\0b", 3), "the text holds a NUL character"},
  };
  for (const auto& [text, message] : cases) {
    ShareSheet sheet;
    const ShareOutcome outcome = ShareAndWait(sheet, "Quorbel", text);
    EXPECT_FALSE(outcome.shared);
    EXPECT_EQ(outcome.message, message);
    EXPECT_FALSE(Ran("xclip")) << message;
  }
  ShareSheet sheet;
  // This share comes last because it does run xclip, which would spoil the checks above that it
  // never ran.
  EXPECT_TRUE(ShareAndWait(sheet, "Quorbel", std::string(kMaxShareText, 'a')).shared) << "the longest text goes";
  EXPECT_EQ(Input("xclip").size(), kMaxShareText);
}

TEST_F(ShareSheetTest, AScriptedRunWaitsForTheHelpersAndTheDeviceHandsOverOnPoll) {
  // The short sleep makes the helper outlast the call that starts it, so there is something to
  // wait for.
  Helper("xclip", "/bin/sleep 0.1");
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr), display("DISPLAY", ":0");
  LinuxDevice device(dir.string());
  std::optional<ShareOutcome> got;
  device.ShareText("Quorbel", kText, [&](const ShareOutcome& o) { got = o; });
  // The wait covers only the processes; the outcome stays with the sheet until the device's Poll
  // passes it on, so handlers run at a moment the caller chooses.
  device.Shares().WaitForHelpers();
  EXPECT_FALSE(got) << "waiting hands nothing over";
  device.Poll();
  // An ASSERT is needed here, since the next line reads the optional.
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->shared);
  EXPECT_EQ(Input("xclip"), kText);
}

}  // namespace
}  // namespace platform::device::test
