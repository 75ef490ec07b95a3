// The fixed-reward ad buttons and the "More Keys" button over house ads (the carried cards, a clock
// the test moves): a reward is paid when the video reaches its end, never for closing it; the head
// start button pays past the shop's limit; the "More Keys" button keeps to its own ad unit, so the
// controller's rewarded request and its handler are left alone.

#include "meta/ADSController.h"
#include "meta/Ad1.h"
#include "meta/Ad4.h"
#include "meta/Reward_Ad.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace meta::test {
using core::test::ProfileFixture;

namespace {

class AdButtonsTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    std::ofstream(dir / "cards.json") << R"({"cards": [{"id": "a", "title": "A", "videoSeconds": 15}]})";
    platform::ads::HouseAdNetwork::Settings settings;
    settings.fallbackFile = (dir / "cards.json").string();
    settings.clock = [this] { return now; };
    network = std::make_unique<platform::ads::HouseAdNetwork>(std::move(settings));
    ADSController::SetService(network.get());
    controller = e.CreateObject("Ads")->AddComponent<ADSController>();
    Frame();
  }
  void TearDown() override {
    e.Destroy(&controller->GetObject());
    e.FinishFrame();
    ADSController::SetService(nullptr);
    ProfileFixture::TearDown();
  }
  void Frame(double seconds = 1.0 / 60) {
    now += seconds;
    e.Frame(1.0 / 60);
  }
  // Shows the button's video and lets it run `seconds` before it is closed.
  void Watch(AdFixedReward& button, double seconds) {
    Frame();
    button.ShowRewardedVideo();
    ASSERT_NE(network->Screen(), nullptr);
    Frame(seconds);
    network->CloseScreen();
    Frame();
  }

  double now = 10;
  std::unique_ptr<platform::ads::HouseAdNetwork> network;
  platform::engine::Engine e;
  ADSController* controller = nullptr;
};

TEST_F(AdButtonsTest, TheRewardIsPaidAtTheVideosEndNotOnClose) {
  auto* button = e.CreateObject("Ad1")->AddComponent<Ad1>();
  EXPECT_EQ(Ad1::Instance, button);
  core::Modules::totalKey = 0;
  Watch(*button, 5);
  EXPECT_EQ(core::Modules::totalKey, 0) << "closed before its end";
  Watch(*button, 16);
  EXPECT_EQ(core::Modules::totalKey, 5);
  EXPECT_EQ(store->GetString("SaveKey").empty(), false);
  EXPECT_EQ(button->rewardsPaid, 1);
}

TEST_F(AdButtonsTest, FourHeadStartRewardsPassTheShopsLimit) {
  auto* button = e.CreateObject("Ad4")->AddComponent<Ad4>();
  core::Modules::totalHeadStart = 0;
  for (int i = 0; i < 4; ++i) Watch(*button, 16);
  EXPECT_EQ(core::Modules::totalHeadStart, 12);
}

TEST_F(AdButtonsTest, MoreKeysKeepsToItsOwnAdUnit) {
  bool answered = false;
  controller->RequestRewardBasedVideo(false, [&](bool) { answered = true; });
  auto* object = e.CreateObject("MoreKeys");
  auto* button = object->AddComponent<platform::ui::Button>();
  auto* label = e.CreateObject("Label", object)->AddComponent<platform::ui::Text>();
  auto* moreKeys = object->AddComponent<Reward_Ad>();
  moreKeys->BtnReward = button;
  Frame();
  answered = false;  // the controller's own load answered false (loaded)
  core::Modules::totalKey = 0;
  moreKeys->OnGetMorePointsClicked();
  EXPECT_FALSE(button->Interactable());
  EXPECT_EQ(label->GetText(), "Loading...");
  Frame();
  ASSERT_NE(network->Screen(), nullptr) << "shown once loaded";
  Frame(16);
  EXPECT_EQ(core::Modules::totalKey, 5);
  network->CloseScreen();
  Frame();
  EXPECT_TRUE(button->Interactable());
  EXPECT_EQ(label->GetText(), "More Keys");
  EXPECT_FALSE(answered) << "the controller's handler heard nothing of it";
  EXPECT_TRUE(controller->callBack) << "and is still waiting for its own video";
  EXPECT_EQ(controller->rewardState, AdsState::Loaded);
}

}  // namespace
}  // namespace meta::test
