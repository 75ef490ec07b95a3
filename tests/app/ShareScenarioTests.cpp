// Sharing the way a player reaches it, through the real executable: the menu's share button and its
// dialog, the rating dialog's share, and what the player is shown afterwards. The session's helper
// programs are stand-ins in a PATH of the test's own (a clipboard tool that notes what it got, or
// fails), so nothing reaches the desktop's real clipboard.

#include "Headless.h"
#include "meta/AllLanguages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app::test {
namespace {

// Screen points (the canvas centre is at 240, 400).
constexpr const char* kMenuShare = "235 60";
constexpr const char* kMenuRate = "135 60";
constexpr const char* kShareNow = "240 300";
constexpr const char* kShareClose = "408 548";
constexpr const char* kRateShare = "240 288";
constexpr const char* kCopyClose = "418 578";

const std::string kNotice = "MainGame/Canvas/ShareNotice/Text";
const std::string kCopyText = "MainGame/Canvas/CopyTextBox/Paper/Text";
const std::string kShareTitle = "MainGame/Canvas/ShareFBBox/Title";

class ShareScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(meta::AllLanguages::Load(PLOVANTIX_TEST_CONTENT, 300, &error)) << error;
    std::filesystem::create_directories(dir.path / "bin");
  }
  // The session's clipboard tool: notes its input, then ends with `status`.
  void Clipboard(int status) {
    const std::string tool = dir.File("bin/xclip");
    std::ofstream(tool) << "#!/bin/sh\n/bin/cat >> '" << dir.File("clipboard.txt") << "'\nexit " << status << "\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  }
  std::string Clipped() const {
    std::ifstream in(dir.File("clipboard.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // One start of the game on this test's profile, in an X11 session (unless `display` is false) whose
  // only helper programs are the test's.
  RunResult Start(const std::string& script, bool display = true) {
    const std::vector<std::string> args = {"--headless", "--profile", dir.File("profile"), "--device-language", "English",
                                           "--device-id", "7c1e0a9b44", "--today", "2026-12-22",
                                           "--script", dir.Write("script" + std::to_string(++starts) + ".txt", script)};
    const std::string path = dir.File("bin");
    return RunPlovantix(args, dir, [path, display] {
      ::setenv("PATH", path.c_str(), 1);
      ::unsetenv("WAYLAND_DISPLAY");
      if (display) ::setenv("DISPLAY", ":0", 1);
      else ::unsetenv("DISPLAY");
    });
  }
  static bool Shown(const platform::data::Json& dump, const std::string& path) { return dump["texts"].contains(path); }
  static std::string TextOf(const platform::data::Json& dump, const std::string& path) {
    return dump["texts"].value(path, std::string("<not shown>"));
  }
  static bool Owns(const platform::data::Json& dump, const std::string& code) {
    for (const auto& owned : dump["Modules"]["listHeroUnlock"]) {
      if (owned == code) return true;
    }
    return false;
  }
  // The best-score post of a fresh profile (best score 100) in English, with the game's page on the
  // embedded service.
  static bool IsPost(const std::string& text) {
    const std::string line = meta::AllLanguages::menuInforDetail[0] + ". " + meta::AllLanguages::menuInforStart[0] + " 100 " +
                             meta::AllLanguages::menuInforEnd[0];
    const std::string page = "/game.html";
    return text.rfind(line + "\nhttp://127.0.0.1:", 0) == 0 && text.size() > page.size() &&
           text.compare(text.size() - page.size(), page.size(), page) == 0;
  }

  TempDir dir{"share"};
  int starts = 0;
};

TEST_F(ShareScenarioTest, SharingFromTheMenuCopiesThePostSaysSoAndUnlocksTheCharacterForGood) {
  Clipboard(0);
  const auto first = Start(std::string("4 dump menu\n4 tap ") + kMenuShare + "\n4.5 dump dialog\n4.6 tap " + kShareNow +
                           "\n4.7 dump copied\n7.5 dump later\n7.5 quit\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const auto *menu = first.Dump("menu"), *dialog = first.Dump("dialog"), *copied = first.Dump("copied"),
             *later = first.Dump("later");
  ASSERT_TRUE(menu && dialog && copied && later) << first.output;
  EXPECT_FALSE(Owns(*menu, "002"));
  EXPECT_EQ(TextOf(*dialog, kShareTitle), meta::AllLanguages::menuShare[0]) << "not owned yet: the dialog first";
  EXPECT_EQ(TextOf(*dialog, "MainGame/Canvas/ShareFBBox/Note"), meta::AllLanguages::menuNoteShare[0]);
  EXPECT_EQ(TextOf(*dialog, "MainGame/Canvas/ShareFBBox/Share"), meta::AllLanguages::menuButtonShare[0]);
  EXPECT_TRUE(Owns(*copied, "002"));
  EXPECT_EQ(TextOf(*copied, kNotice), meta::AllLanguages::shareCopied[0]);
  EXPECT_FALSE(Shown(*copied, kCopyText));
  EXPECT_FALSE(Shown(*later, kNotice)) << "the notice goes after its two seconds";
  EXPECT_FALSE(Shown(*later, kShareTitle)) << "and the dialog closed with the share";
  const std::string store = Clipped();
  EXPECT_TRUE(IsPost(store)) << store;

  // The next start: still owned; the menu's button now shares at once, without the dialog.
  const auto second = Start(std::string("4 dump menu\n4 tap ") + kMenuShare + "\n4.3 dump shared\n4.3 quit\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  ASSERT_TRUE(second.Dump("menu") && second.Dump("shared")) << second.output;
  EXPECT_TRUE(Owns(*second.Dump("menu"), "002"));
  EXPECT_FALSE(Shown(*second.Dump("shared"), kShareTitle));
  EXPECT_EQ(TextOf(*second.Dump("shared"), kNotice), meta::AllLanguages::shareCopied[0]);
  EXPECT_TRUE(IsPost(Clipped().substr(store.size()))) << "the post again: " << Clipped();
}

// Nothing takes the text (no helper in the session, or one that fails): the post is shown to copy by
// hand, the character is given all the same, and the dialog's cross closes it.
TEST_F(ShareScenarioTest, WhenNothingTakesThePostItIsShownToCopyByHand) {
  struct Case {
    const char* what;
    int clipboard;  // -1: no clipboard tool
    bool display;
  } cases[] = {{"no display", 0, false}, {"no helper", -1, true}, {"the helper fails", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.File("profile"));
    std::filesystem::remove(dir.File("bin/xclip"));
    if (c.clipboard >= 0) Clipboard(c.clipboard);
    const auto r = Start(std::string("4 tap ") + kMenuShare + "\n4.5 tap " + kShareNow + "\n4.7 dump byHand\n4.8 tap " + kCopyClose +
                             "\n5.5 dump closed\n5.5 quit\n",
                         c.display);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto *byHand = r.Dump("byHand"), *closed = r.Dump("closed");
    ASSERT_TRUE(byHand && closed) << r.output;
    EXPECT_TRUE(Owns(*byHand, "002")) << "a failed share still gives the character";
    EXPECT_FALSE(Shown(*byHand, kNotice));
    EXPECT_EQ(TextOf(*byHand, "MainGame/Canvas/CopyTextBox/Title"), meta::AllLanguages::menuShare[0]);
    EXPECT_EQ(TextOf(*byHand, "MainGame/Canvas/CopyTextBox/Note"), meta::AllLanguages::shareCopyByHand[0]);
    EXPECT_TRUE(IsPost(TextOf(*byHand, kCopyText))) << TextOf(*byHand, kCopyText);
    EXPECT_FALSE(Shown(*closed, kCopyText));
    EXPECT_EQ((*closed)["Modules"]["statusGame"], 0) << "back in the menu";
  }
}

// The rating dialog's share hands the game's store address to the clipboard, a frame after the tap.
TEST_F(ShareScenarioTest, TheRatingDialogSharesTheGamesAddress) {
  Clipboard(0);
  const auto r = Start(std::string("4 tap ") + kMenuRate + "\n4.5 tap " + kRateShare + "\n4.7 dump copied\n4.7 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.Dump("copied")) << r.output;
  EXPECT_EQ(TextOf(*r.Dump("copied"), "MainGame/Canvas/RateBox/Share"), meta::AllLanguages::menuShare[0]);
  EXPECT_EQ(TextOf(*r.Dump("copied"), kNotice), meta::AllLanguages::shareCopied[0]);
  const std::string clipped = Clipped();
  EXPECT_EQ(clipped.rfind("http://127.0.0.1:", 0), 0u) << clipped;
  EXPECT_NE(clipped.find("/game.html"), std::string::npos) << clipped;
  EXPECT_EQ(clipped.find('\n'), std::string::npos) << "the address alone";
}

// The rating dialog is offered from the third start a second after the menu is prepared, but only over
// the bare menu: with the share dialog open by then it is not, and that start does not offer it again.
TEST_F(ShareScenarioTest, TheRatingDialogIsNotOfferedOverAnotherDialog) {
  const std::string rate = "MainGame/Canvas/RateBox/Title";
  for (int i = 0; i < 2; ++i) ASSERT_EQ(Start("4 quit\n").exitCode, 0);
  const auto third = Start(std::string("3.9 tap ") + kMenuShare + "\n6 dump covered\n6.1 tap " + kShareClose +
                           "\n7 dump menu\n7 quit\n");
  ASSERT_EQ(third.exitCode, 0) << third.output;
  ASSERT_TRUE(third.Dump("covered") && third.Dump("menu")) << third.output;
  EXPECT_TRUE(Shown(*third.Dump("covered"), kShareTitle));
  EXPECT_FALSE(Shown(*third.Dump("covered"), rate)) << "not over the share dialog";
  EXPECT_FALSE(Shown(*third.Dump("menu"), kShareTitle));
  EXPECT_FALSE(Shown(*third.Dump("menu"), rate)) << "nor later in this start";
  const auto fourth = Start("6 dump offered\n6 quit\n");
  ASSERT_TRUE(fourth.Dump("offered")) << fourth.output;
  EXPECT_TRUE(Shown(*fourth.Dump("offered"), rate)) << "the next start offers it over the bare menu";
}

}  // namespace
}  // namespace app::test
