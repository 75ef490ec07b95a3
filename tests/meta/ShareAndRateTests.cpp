// Sharing on a small scene: the text share waits a frame, a share's outcome becomes the notice or the
// copy-by-hand dialog, the notice goes after its time, and the share dialog shares the best score.

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/MessageCopyText.h"
#include "meta/MessageShareFB.h"
#include "meta/ShareAndRate.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "tests/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace meta::test {
using core::Modules;
using platform::device::ShareChannel;
using platform::engine::Object;

namespace {

// Follows a share from the tap to what the player sees afterwards. A scripted device collects the
// shares, and the test ends each with FinishShare and an outcome of its choice; the outcome then
// reaches the scene's ShareAndRate component, which shows either a short notice or a dialog with
// the text to copy. The static share calls need that component in the scene to show anything, and
// still have to end without it. Time passes only through Frame, one sixtieth of a second per call.
class ShareAndRateTest : public core::test::ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    StartGame();
    // The shared address is these two strings joined, the part up to "id=" followed by
    // "plovantix".
    Modules::linkChange = "https://play.example/store?id=";
    Modules::linkStoreGame = "plovantix";
    Object* canvas = e.CreateObject("Canvas");
    notice = e.CreateObject("ShareNotice", canvas);
    noticeText = e.CreateObject("Text", notice)->AddComponent<platform::ui::Text>();
    // Both panels start hidden, so an active one later means that an outcome opened it.
    notice->SetActive(false);
    copyBox = e.CreateObject("CopyTextBox", canvas);
    copyText = copyBox->AddComponent<MessageCopyText>();
    for (platform::ui::Text** label : {&copyText->textTitle, &copyText->textNote, &copyText->textCopy}) {
      *label = e.CreateObject("Label", copyBox)->AddComponent<platform::ui::Text>();
    }
    copyBox->SetActive(false);
    sharing = e.CreateObject("ShareAndRate", canvas)->AddComponent<ShareAndRate>();
    sharing->panelNotice = notice;
    sharing->textNotice = noticeText;
    sharing->copyTextBox = copyBox;
    Frame();
  }
  void TearDown() override {
    // The links are static and would otherwise carry over into the next test.
    Modules::linkChange = Modules::linkStoreGame = "";
    ProfileFixture::TearDown();
  }
  void Frame() { e.Frame(1.0 / 60.0); }

  platform::engine::Engine e;
  Object *notice = nullptr, *copyBox = nullptr;
  platform::ui::Text* noticeText = nullptr;
  MessageCopyText* copyText = nullptr;
  ShareAndRate* sharing = nullptr;
};

TEST_F(ShareAndRateTest, TheTextShareWaitsAFrameThenHandsTheStoreAddressToTheShareSheet) {
  sharing->OnAndroidTextSharingClick();
  EXPECT_TRUE(device.shares.empty()) << "not in the frame of the tap";
  Frame();
  ASSERT_EQ(device.shares.size(), 1u);
  EXPECT_EQ(device.shares[0].subject, "Quorbel");
  EXPECT_EQ(device.shares[0].text, "https://play.example/store?id=plovantix");
  // A finished share leaves the device's list, so the second share below is again the only entry,
  // at index 0.
  device.FinishShare({true, ShareChannel::Clipboard, platform::device::kCopiedMessage});

  sharing->body = "Play with me: https://example.invalid/";  // a body of the scene's own
  sharing->OnAndroidTextSharingClick();
  Frame();
  // A body set on the component replaces the store address entirely; it is not put in front of it.
  ASSERT_EQ(device.shares.size(), 1u);
  EXPECT_EQ(device.shares[0].text, "Play with me: https://example.invalid/");
}

TEST_F(ShareAndRateTest, TheOutcomeIsANoticeWhenTheTextWentOutAndTheTextToCopyWhenNot) {
  struct Case {
    const char* what;
    int language;
    platform::device::ShareOutcome outcome;
    std::string notice;  // "" : no notice, the copy-by-hand dialog instead
  } cases[] = {
      {"copied", 0, {true, ShareChannel::Clipboard, platform::device::kCopiedMessage}, AllLanguages::shareCopied[0]},
      {"copied, in Japanese", 7, {true, ShareChannel::Clipboard, platform::device::kCopiedMessage}, AllLanguages::shareCopied[7]},
      {"e-mail draft, in Russian", 1, {true, ShareChannel::EmailDraft, platform::device::kDraftOpenedMessage},
       AllLanguages::shareDraftOpened[1]},
      {"helper failed", 0, {false, ShareChannel::Clipboard, "xclip exited with status 1"}, ""},
      {"nothing to share with", 2, {false, ShareChannel::None, "this session has no clipboard tool"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Modules::indexLanguage = c.language;
    // Without this reset, a panel left open by the row before could pass for this row's result.
    notice->SetActive(false);
    copyBox->SetActive(false);
    ShareAndRate::ShareText("Quorbel", "Plovantix \xE2\x80\x94 https://play.example/store");
    EXPECT_FALSE(notice->ActiveSelf() || copyBox->ActiveSelf()) << "nothing before the outcome";
    device.FinishShare(c.outcome);
    if (!c.notice.empty()) {
      EXPECT_TRUE(notice->ActiveSelf());
      EXPECT_EQ(noticeText->GetText(), c.notice);
      EXPECT_EQ(noticeText->GetFont().path, AllLanguages::listFontLangA[static_cast<size_t>(c.language)].path);
      EXPECT_FALSE(copyBox->ActiveSelf());
    } else {
      EXPECT_FALSE(notice->ActiveSelf());
      ASSERT_TRUE(copyBox->ActiveSelf());
      EXPECT_EQ(copyText->textTitle->GetText(), AllLanguages::menuShare[static_cast<size_t>(c.language)]);
      EXPECT_EQ(copyText->textNote->GetText(), AllLanguages::shareCopyByHand[static_cast<size_t>(c.language)]);
      // The dialog must offer the exact text that was to be shared, including the dash that takes
      // three bytes in UTF-8.
      EXPECT_EQ(copyText->textCopy->GetText(), "Plovantix \xE2\x80\x94 https://play.example/store");
    }
  }
  // A share of another kind (a social network's own post) that went out says so in its own words.
  ShareAndRate::ShowOutcome(true, "Posted", "text");
  // The language is still 2 from the last row, yet the words appear as given, because this is
  // neither of the device's two known messages.
  EXPECT_EQ(noticeText->GetText(), "Posted");
}

TEST_F(ShareAndRateTest, TheNoticeGoesAfterItsTimeAndANewShareShowsItsWholeTimeAgain) {
  sharing->timeNotice = 1;
  ShareAndRate::ShowOutcome(true, platform::device::kCopiedMessage, "");
  for (int i = 0; i < 40; ++i) Frame();
  ShareAndRate::ShowOutcome(true, platform::device::kCopiedMessage, "");  // at 0.67 s: the time starts again
  for (int i = 0; i < 50; ++i) Frame();
  // By now 90 frames, or 1.5 s, have passed since the first notice, so a timer left over from it
  // would already have hidden the panel.
  EXPECT_TRUE(notice->ActiveSelf()) << "0.83 s into the second notice";
  // Together with the 50 frames before, this makes 65 frames, about 1.08 s, just over the second
  // allowed.
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_FALSE(notice->ActiveSelf());
}

TEST_F(ShareAndRateTest, WithoutADeviceOrAScenesNoticeTheShareStillEnds) {
  Modules::SetDevice(nullptr);
  bool ended = false;
  // The callback sets a local variable that is read on the next line, so without a device the
  // share has to end inside the call, with shared false.
  ShareAndRate::ShareText("Quorbel", "text", [&](const platform::device::ShareOutcome& o) { ended = !o.shared; });
  EXPECT_TRUE(ended);
  EXPECT_TRUE(copyBox->ActiveSelf()) << "the text to copy by hand";

  Modules::SetDevice(&device);
  // Destroying the object takes effect by the end of the following frame, and only then is the
  // static Instance required to be null.
  e.Destroy(&sharing->GetObject());
  Frame();
  EXPECT_EQ(ShareAndRate::Instance, nullptr);
  ShareAndRate::ShareText("Quorbel", "text");
  device.FinishShare({true, ShareChannel::Clipboard, platform::device::kCopiedMessage});  // nothing left to show it on
}

TEST_F(ShareAndRateTest, TheShareDialogSharesTheBestScoreAndTheCharacterFollowsWhateverTheOutcome) {
  Object* box = e.CreateObject("ShareFBBox");
  auto* dialog = box->AddComponent<MessageShareFB>();
  for (platform::ui::Text** label : {&dialog->textTitle, &dialog->textNote, &dialog->textButton}) {
    *label = e.CreateObject("Label", box)->AddComponent<platform::ui::Text>();
  }
  Modules::indexLanguage = 4;
  dialog->StartShowMessage();
  EXPECT_EQ(dialog->textTitle->GetText(), AllLanguages::menuShare[4]);
  EXPECT_EQ(dialog->textNote->GetText(), AllLanguages::menuNoteShare[4]);
  EXPECT_EQ(dialog->textButton->GetText(), AllLanguages::menuButtonShare[4]);
  // This dialog's note takes its font from list B, whereas the notice above uses list A.
  EXPECT_EQ(dialog->textNote->GetFont().path, AllLanguages::listFontLangB[4].path);

  Modules::totalScore = 812;
  const std::string post = AllLanguages::menuInforDetail[4] + ". " + AllLanguages::menuInforStart[4] + " 812 " +
                           AllLanguages::menuInforEnd[4] + "\nhttps://play.example/store?id=plovantix";
  dialog->ButtonShareClick();
  // No frame runs between the press and this check: unlike the text share, the dialog hands its
  // post over at once.
  ASSERT_EQ(device.shares.size(), 1u);
  EXPECT_EQ(device.shares[0].subject, "Wendrifax");
  EXPECT_EQ(device.shares[0].text, post);
  // Pressing the button is not enough. The reward waits for the share to end, and then it is given
  // even though this outcome failed.
  EXPECT_FALSE(Modules::CheckReceivedFB());
  device.FinishShare({false, ShareChannel::None, "this session has no clipboard tool"});
  EXPECT_TRUE(Modules::CheckReceivedFB());
  // The unlocked characters are stored in one string, their codes separated by a semicolon.
  EXPECT_EQ(store->GetString("SaveHeroUnlock"), "001;002");
  EXPECT_EQ(copyText->textCopy->GetText(), post) << "the post to copy by hand";
}

}  // namespace
}  // namespace meta::test
