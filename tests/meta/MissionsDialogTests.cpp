// The missions and challenge dialogs against the game's own web service: the day's record is
// fetched when none is in use and taken at once the first time; a record in use is shown; a reply
// that is not a new record of the right shape leaves the no-content look; Cancel gives the record up.

#include "../core/CoreFixture.h"

#include "core/ListChallengeClass.h"
#include "core/ListMissionsClass.h"
#include "meta/ChallengeController.h"
#include "meta/MissionsController.h"
#include "platform/engine/Engine.h"
#include "platform/services/EmbeddedService.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>

namespace meta::test {
using core::test::ProfileFixture;
using platform::engine::Object;

namespace {

class MissionsDialogTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    StartGame();
    Object* page = e.CreateObject("Page");
    missions = page->AddComponent<MissionsController>();
    challenge = page->AddComponent<ChallengeController>();
    BuildDialog(*missions);
    BuildDialog(*challenge);
    missions->numRequire = e.CreateObject("Count", missions->parentContent)->AddComponent<platform::ui::Text>();
    missions->numResult = e.CreateObject("Count", missions->parentContent)->AddComponent<platform::ui::Text>();
    challenge->textValueText = e.CreateObject("Word", challenge->parentContent)->AddComponent<platform::ui::Text>();
    core::Modules::dataMissionsUse = core::Modules::dataChallengeUse = core::Modules::dataMissionsOld = core::Modules::dataChallengeOld = "";
    core::Modules::autoGetMissions = core::Modules::autoGetChallenge = true;
    core::Modules::newMissions = core::Modules::newChallenge = false;
    FillCatalogues();
    e.Frame(1.0 / 60);
  }
  // What the scene's resources give: four mission item kinds and the letters A to Z.
  static void FillCatalogues() {
    core::Modules::listMissions.assign(4, core::ListMissionsClass());
    core::Modules::listChallenge.clear();
    for (char c = 'A'; c <= 'Z'; ++c) core::Modules::listChallenge.emplace_back(std::string(1, c), nullptr);
  }
  template <class D>
  void BuildDialog(D& d) {
    d.messageBox = e.CreateObject("Box");
    d.parentContent = e.CreateObject("Content", d.messageBox);
    d.textNoContent = e.CreateObject("NoContent", d.messageBox)->template AddComponent<platform::ui::Text>();
    d.textApplyCancel = e.CreateObject("Button", d.messageBox)->template AddComponent<platform::ui::Text>();
  }
  void StartService() {
    platform::services::EmbeddedService::Options options;
    options.executable = PLOVANTIX_SERVICES_EXE;
    options.dataDir = (dir / "service").string();
    options.logFile = (dir / "service.log").string();
    std::string error;
    service = platform::services::EmbeddedService::Start(options, error);
    ASSERT_NE(service, nullptr) << error;
    core::Modules::linkGetMissions = service->BaseUrl() + "GetMissions.php";
    core::Modules::linkGetChallenge = service->BaseUrl() + "GetChallenge.php";
  }
  // Frames with real time between them: the service answers in real time, however fast the frames run.
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  void Frame() {
    e.Frame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Frames until `done` holds, for at most 20 s of real time.
  template <class F>
  void FramesUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) Frame();
  }
  void TearDown() override {
    e.Destroy(&missions->GetObject());
    e.FinishFrame();
    service.reset();
    core::Modules::listMissions.clear();
    core::Modules::listChallenge.clear();
    ProfileFixture::TearDown();
  }

  platform::engine::Engine e;
  MissionsController* missions = nullptr;
  ChallengeController* challenge = nullptr;
  std::unique_ptr<platform::services::EmbeddedService> service;
};

TEST_F(MissionsDialogTest, TheDaysRecordsAreFetchedAndTakenTheFirstTime) {
  StartService();
  missions->StartShowMessage(false);
  challenge->StartShowMessage(false);
  FramesUntil([] { return !core::Modules::dataMissionsUse.empty() && !core::Modules::dataChallengeUse.empty(); });
  ASSERT_EQ(core::Modules::SplitList(core::Modules::dataMissionsUse).size(), 6u) << core::Modules::dataMissionsUse;
  ASSERT_EQ(core::Modules::SplitList(core::Modules::dataChallengeUse).size(), 5u) << core::Modules::dataChallengeUse;
  EXPECT_EQ(store->GetString("SaveDataMissions"), core::Modules::dataMissionsUse);
  EXPECT_EQ(store->GetString("SaveDataChallenge"), core::Modules::dataChallengeUse);
  const auto fields = core::Modules::SplitList(core::Modules::dataMissionsUse);
  EXPECT_EQ(core::Modules::totalItemMissions, core::Modules::IntParseFast(fields[3])) << "the run state is unpacked";
  EXPECT_EQ(missions->numRequire->GetText(), "x" + fields[3]);
  EXPECT_EQ(challenge->textValueText->GetText(), core::Modules::SplitList(core::Modules::dataChallengeUse)[2]);
  EXPECT_FALSE(core::Modules::autoGetMissions) << "later records wait for the button";
  EXPECT_EQ(missions->textApplyCancel->GetText(), AllLanguages::menuCancel[0]);
  EXPECT_TRUE(missions->parentContent->ActiveSelf());
  EXPECT_FALSE(missions->textNoContent->GetObject().ActiveSelf());

  // Cancel gives the mission up and asks again; the same mission comes back but waits for Apply.
  missions->ButtonApplyCancelClick();
  EXPECT_EQ(core::Modules::dataMissionsUse, "");
  EXPECT_EQ(store->GetString("SaveDataMissions"), "");
  core::Modules::dataMissionsNew.clear();
  FramesUntil([] { return !core::Modules::dataMissionsNew.empty(); });
  RunFrames(30);
  EXPECT_EQ(core::Modules::dataMissionsUse, "") << "offered, not taken";
  EXPECT_EQ(missions->textApplyCancel->GetText(), AllLanguages::menuApply[0]);
  missions->ButtonApplyCancelClick();
  EXPECT_EQ(core::Modules::dataMissionsUse, core::Modules::dataMissionsNew);
}

TEST_F(MissionsDialogTest, ARecordInUseIsShownWithoutAFetch) {
  core::Modules::dataMissionsUse = "M09;x;2;7;3;4";
  missions->StartShowMessage(false);
  EXPECT_EQ(missions->numRequire->GetText(), "x7");
  EXPECT_EQ(missions->numResult->GetText(), "x4");
  EXPECT_EQ(core::Modules::indexItemMissions, 2);
  EXPECT_EQ(core::Modules::indexBonusMissions, 3);
  EXPECT_TRUE(missions->parentContent->ActiveSelf());
  EXPECT_EQ(missions->textApplyCancel->GetText(), AllLanguages::menuCancel[0]);
}

TEST_F(MissionsDialogTest, NoServiceLeavesTheNoContentLook) {
  core::Modules::linkGetMissions = "http://127.0.0.1:9/GetMissions.php";  // nothing listens there
  missions->StartShowMessage(false);
  RunFrames(120);
  EXPECT_EQ(core::Modules::dataMissionsUse, "");
  EXPECT_TRUE(missions->textNoContent->GetObject().ActiveSelf());
  EXPECT_FALSE(missions->parentContent->ActiveSelf());
  EXPECT_EQ(missions->textApplyCancel->GetText(), AllLanguages::menuApply[0]);
  missions->ButtonApplyCancelClick();  // Apply with nothing offered closes the dialog
  EXPECT_EQ(core::Modules::dataMissionsUse, "");
}

// A reply is offered only when it passes the record's checks and is not the record last completed:
// the service stamps each record with its own day, so a later day of the service is a new text,
// whatever the device's calendar says (newMissions does not bring a completed record back).
TEST_F(MissionsDialogTest, OnlyANewRecordOfTheRightShapeIsReceived) {
  struct Case {
    const char* reply;
    const char* old;
    bool newDay;
    bool received;
  };
  for (const Case& c : {Case{"", "", false, false}, Case{"null", "", false, false},
                        Case{"M01;a;0;5;0", "", false, false}, Case{"M01;a;0;5;0;500;x", "", false, false},
                        Case{"M01;a;0;5;0;500", "", false, true}, Case{";;0;5;0;500", "", false, true},
                        Case{"M01;a;0;5;0;500", "M01;a;0;5;0;500", false, false},
                        Case{"M01;a;0;5;0;500", "M01;a;0;5;0;500", true, false},
                        Case{"M01;20261223;0;5;0;500", "M01;20261222;0;5;0;500", false, true}}) {
    core::Modules::dataMissionsOld = c.old;
    core::Modules::newMissions = c.newDay;
    EXPECT_EQ(MissionsController::IsReceived(c.reply), c.received) << "'" << c.reply << "' old '" << c.old << "'";
  }
}

// Every record the service hands out is checked before it is offered; a bad one is refused with a
// line in the log, and whatever was offered, taken or completed before stays as it was.
TEST_F(MissionsDialogTest, ABadRecordIsRefusedWithAMessageAndTheOldOnesAreKept) {
  struct Case {
    const char* what;
    const char* mission;
    const char* missionWhy;  // a piece of the logged reason; "" when the record is good
    const char* challenge;
    const char* challengeWhy;
  };
  const Case cases[] = {
      {"good", "M01;20261222;3;5;0;500", "", "C01;20261222;RUN;1;1,3", ""},
      {"the largest of each", "M01;x;3;1000;0;1000000", "", "C01;x;ABCDEFGHIJKLMNOP;4;1,8", ""},
      {"out-of-range index", "M01;x;4;5;0;500", "item kind", "C01;x;ABCDEFGHIJKLMNOPQ;0;1,3", "word"},
      {"negative index", "M01;x;-1;5;0;500", "item kind", "C01;x;;0;1,3", "word"},
      {"nothing to collect", "M01;x;0;0;0;500", "item count", "C01;x;R-N;0;1,3", "letter"},
      {"unknown reward kind", "M01;x;0;5;5;500", "reward kind", "C01;x;RUN;7;1,3", "reward kind"},
      {"absurd amount", "M01;x;0;5;0;999999999999999", "reward", "C01;x;RUN;0;1,999999999999", "reward range"},
      {"more than a stock holds", "M01;x;0;5;3;11", "reward", "C01;x;RUN;4;1,9", "reward range"},
      {"no amount", "M01;x;0;5;1;0", "reward", "C01;x;RUN;1;3,3", "reward range"},
      {"wrong field count", "M01;x;0;5;0", "fields", "C01;x;RUN;0;1,3;x", "fields"},
      {"empty reply", "", "-", "", "-"},
      {"garbage", "<html>502 Bad Gateway</html>", "fields", "\x01\xff junk", "fields"},
      {"garbage in the numbers", "M01;x;0x;5;0;500", "item kind", "C01;x;RUN;0;1,3x", "reward range"},
      {"a sign", "M01;x;0;5;0;+5", "reward", "C01;x;RUN;0;13", "reward range"},
  };
  const std::string keptNew = "M00;20261221;1;4;1;2", keptOld = "M09;20261220;2;3;1;1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool isMission : {true, false}) {
      const std::string reply = isMission ? c.mission : c.challenge;
      const std::string why = isMission ? c.missionWhy : c.challengeWhy;
      const bool good = why.empty();
      core::Modules::dataMissionsUse = core::Modules::dataChallengeUse = "";
      core::Modules::dataMissionsNew = core::Modules::dataChallengeNew = keptNew;
      core::Modules::dataMissionsOld = core::Modules::dataChallengeOld = keptOld;
      core::Modules::autoGetMissions = core::Modules::autoGetChallenge = true;
      ::testing::internal::CaptureStderr();
      if (isMission) missions->HandleReply(reply);
      else challenge->HandleReply(reply);
      const std::string log = ::testing::internal::GetCapturedStderr();
      const std::string& use = isMission ? core::Modules::dataMissionsUse : core::Modules::dataChallengeUse;
      const std::string& offered = isMission ? core::Modules::dataMissionsNew : core::Modules::dataChallengeNew;
      const std::string& old = isMission ? core::Modules::dataMissionsOld : core::Modules::dataChallengeOld;
      auto* noContent = isMission ? missions->textNoContent : challenge->textNoContent;
      EXPECT_EQ(old, keptOld) << (isMission ? "mission " : "challenge ") << reply;
      if (good && !reply.empty()) {
        EXPECT_EQ(use, reply) << "a good record is taken at once";
        EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        continue;
      }
      EXPECT_EQ(use, "") << (isMission ? "mission " : "challenge ") << reply;
      EXPECT_EQ(offered, keptNew) << "the record offered before stays";
      EXPECT_TRUE(noContent->GetObject().ActiveSelf()) << "the no-content look";
      if (!reply.empty()) {
        EXPECT_NE(log.find("refused"), std::string::npos) << reply << ": " << log;
        EXPECT_NE(log.find(why), std::string::npos) << reply << ": " << log;
        EXPECT_EQ(log.find(reply), std::string::npos) << "the reply itself is not written out";
      }
    }
  }
}

}  // namespace
}  // namespace meta::test
