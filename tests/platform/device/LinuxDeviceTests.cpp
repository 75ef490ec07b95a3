/*
 * These tests run LinuxDevice against a profile folder of its own, covering the identifier it
 * stores, the overrides that replace what it would report, and the opening of web addresses. The
 * identifier lives in the file device-id, so a second device over the same folder must give the
 * same one. Addresses pass the check of IsOpenableUrl before a browser command is started as a
 * separate process. Small shell scripts play the browser and write down what they were given.
 */
#include "platform/device/FixedClock.h"
#include "platform/device/FixedLocationService.h"
#include "platform/device/LinuxDevice.h"
#include "platform/device/LocationService.h"
#include "tests/platform/device/DeviceTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform::device::test {
namespace {

namespace fs = std::filesystem;

class LinuxDeviceTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so no test works with an empty path.
  void SetUp() override {
    dir = MakeTempFolder("device");
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override { fs::remove_all(dir); }

  // A stand-in helper program: writes each argument on its own line, then its standard input, to `out`.
  fs::path WriteRecorder(const std::string& name) {
    const fs::path script = dir / name;
    // The stream is a temporary that closes at the end of the statement; Linux refuses to run a
    // file that is still open for writing.
    std::ofstream(script) << "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out\"\n"
                             "cat >> \"$out\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }

  fs::path dir;  // a fresh profile folder per test
};

TEST_F(LinuxDeviceTest, IdentifierIsMadeOnceAndKept) {
  std::string first;
  {
    // The inner scope ends this device, so whatever the next one knows must have come from the
    // file.
    LinuxDevice device((dir / "profile").string());  // the folder does not exist yet
    first = device.UniqueIdentifier();
    EXPECT_EQ(device.UniqueIdentifier(), first);
  }
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "profile" / "device-id"), first + "\n");
  // Other users of the machine must not be able to read the identifier.
  EXPECT_EQ(fs::status(dir / "profile" / "device-id").permissions() & fs::perms::others_read, fs::perms::none);

  LinuxDevice again((dir / "profile").string());
  EXPECT_EQ(again.UniqueIdentifier(), first);
  LinuxDevice elsewhere((dir / "other").string());
  EXPECT_NE(elsewhere.UniqueIdentifier(), first);
}

TEST_F(LinuxDeviceTest, DamagedIdentifierFileIsReplaced) {
  // The contents are empty, too short, of letters that are not hex digits, and binary. Each pass
  // overwrites the file that the pass before left repaired.
  for (const char* content : {"", "short\n", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ\n", "\x01\x02garbage"}) {
    std::ofstream(dir / "device-id") << content;
    LinuxDevice device(dir.string());
    const std::string id = device.UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u) << content;
    EXPECT_EQ(ReadFile(dir / "device-id"), id + "\n");
  }
}

TEST_F(LinuxDeviceTest, IdentifierStillComesWhenItCannotBeKept) {
  // No folder can be made below a plain file, not even by root, who would get past a mere lack of
  // permission.
  std::ofstream(dir / "blocker") << "a file where the profile folder should be";
  LinuxDevice device((dir / "blocker" / "profile").string());
  const std::string id = device.UniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(device.UniqueIdentifier(), id);  // the same for the rest of the run
}

TEST_F(LinuxDeviceTest, OverridesReplaceIdentifierLanguageClockAndLocation) {
  LinuxDevice device(dir.string());
  device.SetIdentifierOverride("Null");
  device.SetLanguageOverride("Czech");
  FixedClock clock(2019, 3, 7, 19, 0, 0);
  device.SetClock(&clock);
  EXPECT_EQ(device.UniqueIdentifier(), "Null");
  // With an override in place no identifier is made, so none is written to the profile either.
  EXPECT_FALSE(fs::exists(dir / "device-id"));
  EXPECT_EQ(device.SystemLanguage(), "Czech");
  EXPECT_EQ(device.Now().hour, 19);
  EXPECT_EQ(device.Now().dayOfWeek, 4);

  EXPECT_FALSE(device.Location().IsEnabledByUser());  // off by default
  FixedLocationService fixed(21.03, 105.85);
  device.SetLocationService(&fixed);
  device.Location().Start();
  EXPECT_EQ(device.Location().Status(), LocationStatus::Running);
  // A null service brings back the default one, which is off.
  device.SetLocationService(nullptr);
  EXPECT_FALSE(device.Location().IsEnabledByUser());
}

TEST_F(LinuxDeviceTest, QuitRaisesTheFlag) {
  LinuxDevice device(dir.string());
  EXPECT_FALSE(device.QuitRequested());
  device.Quit();
  EXPECT_TRUE(device.QuitRequested());
}

TEST(LinuxDevice, OnlyPlainWebAddressesAreOpenable) {
  // An address needs http or https in either case, a host, no blank or line break, and a bounded
  // length. The one with a leading dash could be taken for an option by the program that receives
  // it.
  const std::pair<std::string, bool> cases[] = {
      {"https://play.example/store?id=plovantix", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/a", true},
      {"https://example.com/?q=a;b&c=$(id)`x`", true},  // odd but harmless: it is one argument
      {"", false},
      {"example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/", false},
      {"-https://example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.com", false},
      {"https://example.com/\nsecond", false},
      {"https://example.com/" + std::string(9000, 'a'), false},
  };
  for (const auto& [url, openable] : cases) EXPECT_EQ(IsOpenableUrl(url), openable) << url;
}

TEST_F(LinuxDeviceTest, BrowserGetsTheAddressAsOneArgumentAndNoShell) {
  const fs::path recorder = WriteRecorder("browser");
  const fs::path out = dir / "browser.out";
  LinuxDevice device(dir.string());
  // The recorder takes the output file as its first argument; a wrapper script puts it there.
  const fs::path wrapper = dir / "open";
  // The device passes just the address, so the call goes from this wrapper to the recorder with
  // the output file put in front. The quoted "$@" keeps each argument whole.
  std::ofstream(wrapper) << "#!/bin/sh\nexec \"" << recorder.string() << "\" \"" << out.string() << "\" \"$@\"\n";
  fs::permissions(wrapper, fs::perms::owner_all);
  device.SetBrowserCommand(wrapper.string());

  // The ${IFS} stands in for a blank, which the address check would refuse. If a shell ever parsed
  // this text, the part after the semicolon would run touch and create the file pwned.
  const std::string hostile = "https://example.com/?a=1;touch${IFS}" + (dir / "pwned").string() + "&b=$(id)";
  ASSERT_TRUE(device.OpenUrl(hostile));
  // The browser is a process of its own, so its output can be read only after this wait.
  EXPECT_EQ(device.Launcher().WaitAll(), 0);
  EXPECT_EQ(ReadFile(out), hostile + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));

  // The earlier output goes away first, so that a new file could come only from one of the refused
  // addresses.
  fs::remove(out);
  EXPECT_FALSE(device.OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(device.OpenUrl("https://a b"));
  EXPECT_EQ(device.Launcher().Running(), 0u);
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace platform::device::test
