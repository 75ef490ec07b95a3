// Missions and challenges the way a player meets them, through the real executable and a real
// plovantix-services with a catalogue of one mission and one challenge: the day's records are
// fetched, given up and taken again with taps in the menu's dialogs, and on the next start of the
// game the bot runs the road where the mission items and letters lie, picks them up, and the
// mission and the challenge complete and pay.

#include "Headless.h"
#include "platform/services/EmbeddedService.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

// Screen points of the controls (the canvas centre is at 240, 400).
constexpr const char* kMissionsButton = "75 630";
constexpr const char* kChallengeButton = "75 564";
constexpr const char* kApplyCancel = "240 210";
constexpr const char* kClose = "422 632";

constexpr const char* kCatalogue = R"({
  "missionItemKinds": 4,
  "missions": [{"id": "HEARTS", "item": 1, "count": 3, "reward": 3, "amount": 2}],
  "challenges": [{"id": "RUN", "word": "RUN", "reward": 4, "min": 2, "max": 3}]
})";

class MissionsScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::services::EmbeddedService::Options options;
    options.executable = PLOVANTIX_SERVICES_EXE;
    options.dataDir = dir.File("service");
    options.logFile = dir.File("service.log");
    options.extraArgs = {"--catalogue", dir.Write("catalogue.json", kCatalogue)};
    std::string error;
    service = platform::services::EmbeddedService::Start(options, error);
    ASSERT_TRUE(service) << error;
  }
  test::RunResult Start(const std::string& script, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--profile", dir.File("profile"), "--device-id", "7c1e0a9b44",
                                     "--device-language", "English", "--today", today, "--service",
                                     service->BaseUrl(), "--script",
                                     dir.Write("script" + std::to_string(++starts) + ".txt", script)};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunPlovantix(args, dir);
  }
  static std::string Stored(const platform::data::Json& dump, const char* key) { return dump["store"].value(key, std::string()); }
  static std::string TextOf(const platform::data::Json& dump, const std::string& path) {
    return dump["texts"].value(path, std::string("<not shown>"));
  }
  static std::string PictureOf(const platform::data::Json& dump, const std::string& path) {
    return dump["pictures"].value(path, std::string("<not shown>"));
  }

  TempDir dir{"missions"};
  std::unique_ptr<platform::services::EmbeddedService> service;
  int starts = 0;
  std::string today = "2026-12-22";  // the device's calendar
};

TEST_F(MissionsScenarioTest, TheDaysMissionAndChallengeAreTakenInTheMenuPickedUpOnTheRoadAndPaid) {
  // First start: both records come and are taken by themselves; in each dialog Cancel gives the
  // record up, the service offers it again, and Apply takes it.
  std::ostringstream menu;
  menu << "3.5 set Modules.gameGuide NO\n3.5 call Modules.SaveGameGuide\n"
       << "4 tap " << kMissionsButton << "\n4.6 dump missionShown\n4.7 tap " << kApplyCancel << "\n5.5 dump missionOffered\n"
       << "5.6 tap " << kApplyCancel << "\n6 dump missionTaken\n6.1 tap " << kClose << "\n"
       << "6.8 tap " << kChallengeButton << "\n7.4 dump challengeShown\n7.5 tap " << kApplyCancel
       << "\n8.3 dump challengeOffered\n8.4 tap " << kApplyCancel << "\n8.8 dump challengeTaken\n8.9 tap " << kClose
       << "\n9.5 quit\n";
  const auto first = Start(menu.str());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  for (const char* label : {"missionShown", "missionOffered", "missionTaken", "challengeShown", "challengeOffered",
                            "challengeTaken"}) {
    ASSERT_NE(first.Dump(label), nullptr) << label << "\n" << first.output;
  }
  const std::string box = "MainGame/Canvas/MissionsBox/", challengeBox = "MainGame/Canvas/ChallengeBox/";
  const std::string mission = Stored(*first.Dump("missionShown"), "SaveDataMissions");
  ASSERT_EQ(mission.rfind("HEARTS;", 0), 0u) << "the day's mission was taken at the start: " << mission;
  EXPECT_EQ(mission.substr(mission.find(';', 7)), ";1;3;3;2");
  EXPECT_EQ(PictureOf(*first.Dump("missionShown"), box + "Content/Require"), "IconHeart") << "the item's icon";
  EXPECT_EQ(PictureOf(*first.Dump("missionShown"), box + "Content/Result"), "HeadStart") << "the reward's icon";
  EXPECT_EQ(TextOf(*first.Dump("missionShown"), box + "Content/Require/Count"), "x3");
  EXPECT_EQ(Stored(*first.Dump("missionOffered"), "SaveDataMissions"), "") << "Cancel gave it up";
  EXPECT_EQ(TextOf(*first.Dump("missionOffered"), box + "ApplyCancel/Text"), "Apply") << "offered again";
  EXPECT_EQ(PictureOf(*first.Dump("missionOffered"), box + "Content/Require"), "IconHeart");
  EXPECT_EQ(Stored(*first.Dump("missionTaken"), "SaveDataMissions"), mission) << "Apply took it";
  const std::string challenge = Stored(*first.Dump("challengeTaken"), "SaveDataChallenge");
  ASSERT_EQ(challenge.rfind("RUN;", 0), 0u) << challenge;
  EXPECT_EQ(Stored(*first.Dump("challengeOffered"), "SaveDataChallenge"), "");
  EXPECT_EQ(TextOf(*first.Dump("challengeOffered"), challengeBox + "Content/Word"), "RUN");

  // Second start on the same profile: the bot plays; dumps twice a second.
  std::ostringstream run;
  for (int i = 6; i <= 400; ++i) run << i * 0.5 << " dump t" << i << "\n";
  run << "200 quit\n";
  const auto second = Start(run.str(), {"--autoplay", "--seed", "3"});
  ASSERT_EQ(second.exitCode, 0) << second.output;

  const platform::data::Json* before = nullptr;
  const platform::data::Json* missionDone = nullptr;
  const platform::data::Json* challengeDone = nullptr;
  bool itemsOnRoad = false, lettersOnRoad = false, panelCounted = false;
  // What the reward panel showed while it was up: its amounts and its pictures.
  std::string rewardTexts, rewardPictures;
  const std::string rewardPanel = "MainGame/Canvas/MainPage/Play/Bonus/";
  std::string lettersSeen;
  for (const auto& d : second.dumps) {
    if (d.value("label", "").rfind('t', 0) != 0 || !d.contains("Modules")) continue;  // still loading
    const auto& m = d["Modules"];
    if (!before) before = &d;
    if (d.contains("items")) {
      itemsOnRoad |= d["items"]["missionItems"].get<int>() > 0;
      lettersOnRoad |= !d["items"]["letters"].empty();
      for (const auto& letter : d["items"]["letters"]) {
        if (lettersSeen.find(letter.get<std::string>()) == std::string::npos) lettersSeen += letter.get<std::string>();
      }
    }
    if (m["runItemMissions"].get<int>() > 0 && !m["dataMissionsUse"].get<std::string>().empty()) {
      const std::string shown = TextOf(d, "MainGame/Canvas/MainPage/Play/Missions/TextMissions/TextMissions");
      panelCounted |= shown == std::to_string(m["runItemMissions"].get<int>()) + "/3";
      EXPECT_EQ(PictureOf(d, "MainGame/Canvas/MainPage/Play/Missions/IconMissions"), "IconHeart");
    }
    for (const char* section : {"texts", "pictures"}) {
      for (const auto& [path, shown] : d[section].items()) {
        if (path.rfind(rewardPanel, 0) == 0) (section[0] == 't' ? rewardTexts : rewardPictures) += shown.get<std::string>() + ";";
      }
    }
    if (!missionDone && m["dataMissionsUse"].get<std::string>().empty()) missionDone = &d;
    if (!challengeDone && m["dataChallengeUse"].get<std::string>().empty()) challengeDone = &d;
  }
  ASSERT_NE(before, nullptr) << second.output;
  EXPECT_TRUE(itemsOnRoad) << "mission items lie on the road";
  EXPECT_TRUE(lettersOnRoad) << "and letters";
  EXPECT_TRUE(panelCounted) << "the run's panel counts the items";
  ASSERT_NE(missionDone, nullptr) << "the mission completed\n" << second.output;
  ASSERT_NE(challengeDone, nullptr) << "the challenge completed\n" << second.output;
  const auto& b = (*before)["Modules"];
  EXPECT_EQ((*missionDone)["Modules"]["totalHeadStart"].get<int>(), b["totalHeadStart"].get<int>() + 2)
      << "two head starts paid";
  EXPECT_EQ(Stored(*missionDone, "SaveDataMissionsOld"), mission);
  EXPECT_EQ(Stored(*missionDone, "SaveDataMissions"), "");
  EXPECT_EQ((*challengeDone)["Modules"]["totalScoreBooster"].get<int>(), b["totalScoreBooster"].get<int>() + 2)
      << "two score boosters paid";
  EXPECT_EQ(Stored(*challengeDone, "SaveDataChallengeOld"), challenge);
  EXPECT_EQ(Stored(*challengeDone, "SaveDataChallenge"), "");
  EXPECT_NE(rewardTexts.find("x2;"), std::string::npos) << "the reward panel showed the amount: " << rewardTexts;
  EXPECT_NE(rewardPictures.find("HeadStart;"), std::string::npos) << "and the mission's reward: " << rewardPictures;
  EXPECT_NE(rewardPictures.find("ScoreBooster;"), std::string::npos) << "and the challenge's: " << rewardPictures;
  EXPECT_EQ(lettersSeen.find_first_not_of("RUN"), std::string::npos) << "only the word's letters: " << lettersSeen;

  // Third start, on the device's next day but the service's same day: the service's clock decides,
  // so the completed mission is not offered again.
  today = "2026-12-23";
  const auto third = Start(std::string("4 tap ") + kMissionsButton + "\n5.5 dump again\n5.6 quit\n");
  ASSERT_EQ(third.exitCode, 0) << third.output;
  ASSERT_NE(third.Dump("again"), nullptr);
  const std::string again = Stored(*third.Dump("again"), "SaveDataMissions");
  if (again.empty()) {
    EXPECT_EQ(TextOf(*third.Dump("again"), box + "NoContent"), "No missions");
  } else {  // the service's day turned while the test ran: its new record is a new text
    EXPECT_NE(again.substr(0, again.find(';', 7)), mission.substr(0, mission.find(';', 7))) << again;
  }
}

}  // namespace
}  // namespace app::test
