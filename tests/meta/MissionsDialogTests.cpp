// The missions and challenge dialogs against the game's own web service: the day's record is
// fetched when none is in use and taken at once the first time; a record in use is shown; a reply
// that is not a new record of the right shape leaves the no-content look; Cancel gives the record up.

#include "../core/CoreFixture.h"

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
    e.Frame(1.0 / 60);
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

class RecordDialogTest : public core::test::GameFixture {};

TEST_F(RecordDialogTest, OnlyANewRecordOfTheRightShapeIsReceived) {
  struct Case {
    const char* reply;
    const char* old;
    bool newDay;
    bool received;
  };
  for (const Case& c : {Case{"", "", false, false}, Case{"null", "", false, false},
                        Case{"M01;a;0;5;0", "", false, false}, Case{"M01;a;0;5;0;500;x", "", false, false},
                        Case{"M01;a;0;5;0;500", "", false, true}, Case{"M01;a;0;5;0;500", "M01;a;0;5;0;500", false, false},
                        Case{"M01;a;0;5;0;500", "M01;a;0;5;0;500", true, true}}) {
    core::Modules::dataMissionsOld = c.old;
    core::Modules::newMissions = c.newDay;
    EXPECT_EQ(MissionsController::IsReceived(c.reply), c.received) << "'" << c.reply << "' old '" << c.old << "'";
  }
}

}  // namespace
}  // namespace meta::test
