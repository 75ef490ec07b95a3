// The rival panel during a run, frame by frame: the points still missing to the nearest rival, a
// rival passed (one a frame), the floating copy (one per 0.2 s) and the next rival in its place,
// then the player's own best, and the panel gone once that is beaten.

#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/core/GameFixture.h"
#include "track/TerrainController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace track::test {
using platform::engine::Object;

namespace {

constexpr double kFrame = 1.0 / 60;

// The rival lists, the target and the player's score sit in static fields of core::Modules that
// the controller also works on. Chase therefore writes them before a run, Score drives the
// controller, and the readers below look at what it left behind.
class RivalChaseFixture : public core::test::GameFixture {
 protected:
  // The live panel and the template for the floating copies share this layout. The children are
  // looked up by these two names, so renaming one here breaks Name and Floating.
  static Object* PanelLike(platform::engine::Engine& e, const char* name, Object* parent) {
    Object* panel = e.CreateObject(name, parent);
    e.CreateObject("Avatar", panel)->AddComponent<platform::ui::Image>();
    e.CreateObject("TextHighScore", panel)->AddComponent<platform::ui::Text>();
    return panel;
  }

  void SetUp() override {
    core::Modules::gameGuide = "NO";
    Object* templates = e.CreateObject("Templates");
    templates->SetActive(false);
    track = e.CreateObject("Main Camera")->AddComponent<TerrainController>();
    track->effectAvatar = PanelLike(e, "EffectAvatar", templates);
    track->containEffectAvatar = e.CreateObject("EffectAvatars");
    panel = PanelLike(e, "HighScoreNow", nullptr);
    core::Modules::panelHighScoreNow = panel;
    core::Modules::textHighScore = e.CreateObject("HighScore")->AddComponent<platform::ui::Text>();
    core::Modules::iconAvatarNull = &placeholder;
    core::Modules::linkGetCountry.clear();
    e.Frame(kFrame);
    Wait(1);  // past the first 0.2 s of game time
  }

  // The list of the coming run (best first) and the panel set up on its last entry.
  void Chase(float best, std::vector<std::string> names, std::vector<float> scores) {
    core::Modules::totalScore = best;
    core::Modules::fbNameEnemy = std::move(names);
    // The size comes from the stored list because names has already been moved from. The three
    // lists run in parallel, one index per rival.
    core::Modules::fbAvatarEnemy.assign(core::Modules::fbNameEnemy.size(), "Null");
    core::Modules::fbHighScore = std::move(scores);
    core::Modules::scorePlayer = 0;
    panel->SetActive(true);
    // This target holds when there is no rival. With a list, TakeRival replaces it by the last
    // entry's score, as in 500 becoming 650.
    core::Modules::totalScoreNow = best;
    track->TakeRival();
  }
  // Each call stands for one frame's rival update but advances no game time, so two calls in a row
  // fall at the same instant for the 0.2 s limit.
  void Score(float score) {
    core::Modules::scorePlayer = score;
    track->UpdateRival();
  }
  // The small slack keeps rounding errors in the sum from adding a frame: 0.5 s gives 30 frames
  // and 0.25 s gives 15.
  void Wait(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) e.Frame(kFrame);
  }
  std::string Name() const { return panel->FindChild("TextHighScore")->GetComponent<platform::ui::Text>()->GetText(); }
  std::string Missing() const { return core::Modules::textHighScore->GetText(); }
  // Names come in child order. Inactive children are skipped, so a copy counts as gone once it is
  // hidden, even if it is still in the holder.
  std::vector<std::string> Floating() const {
    std::vector<std::string> names;
    const Object* holder = track->containEffectAvatar;
    for (size_t i = 0; i < holder->ChildCount(); ++i) {
      const Object* copy = holder->Child(i);
      if (copy->ActiveSelf()) names.push_back(copy->FindChild("TextHighScore")->GetComponent<platform::ui::Text>()->GetText());
    }
    return names;
  }

  platform::engine::Engine e;
  platform::render::Sprite placeholder;
  TerrainController* track = nullptr;
  Object* panel = nullptr;
};

TEST_F(RivalChaseFixture, ChasesTheNearestRivalThenTheNextThenTheBest) {
  Chase(500, {"Ana", "Bo", "Cy"}, {900, 700, 650});
  EXPECT_EQ(Name(), "CY");
  EXPECT_EQ(core::Modules::totalScoreNow, 650);
  // 650 - 100.4 = 549.6, which is shown as 550.
  Score(100.4f);
  EXPECT_EQ(Missing(), "550") << "rounded to the nearest whole number";
  Score(650);  // reaching the score passes the rival
  EXPECT_EQ(Name(), "BO");
  EXPECT_EQ(core::Modules::totalScoreNow, 700);
  EXPECT_EQ(core::Modules::fbHighScore, (std::vector<float>{900, 700}));
  EXPECT_EQ(Floating(), (std::vector<std::string>{"CY"}));
  EXPECT_EQ(panel->FindChild("Avatar")->GetComponent<platform::ui::Image>()->GetSprite().get(), &placeholder)
      << "the next rival shows the placeholder until its picture arrives";
  // Moves past the 0.2 s limit, so that the next pass may float a copy again.
  Wait(0.5);
  Score(800);
  EXPECT_EQ(Name(), "ANA");
  Wait(0.5);
  Score(900);
  EXPECT_FALSE(panel->ActiveSelf()) << "the last rival passed";
  EXPECT_EQ(Missing(), "");
  EXPECT_TRUE(core::Modules::fbHighScore.empty());
  Wait(1.1);
  EXPECT_TRUE(Floating().empty()) << "each copy goes after 1 s";
}

// 1000 beats all three scores at once, yet the calls pass Cy, Bo and Ana in turn. Bo goes within
// 0.2 s of Cy and so gets no copy.
TEST_F(RivalChaseFixture, PassesOneRivalAFrameAndFloatsOneCopyPer0_2Seconds) {
  Chase(500, {"Ana", "Bo", "Cy"}, {900, 700, 650});
  Score(1000);
  EXPECT_EQ(core::Modules::fbHighScore.size(), 2u) << "one rival a frame";
  Score(1000);
  EXPECT_EQ(core::Modules::fbHighScore.size(), 1u) << "the second on the next frame";
  EXPECT_EQ(Floating(), (std::vector<std::string>{"CY"})) << "no second copy within 0.2 s";
  Wait(0.25);
  Score(1000);
  EXPECT_FALSE(panel->ActiveSelf());
  // Cy's copy is still there because only 0.25 s of its 1 s has gone by.
  EXPECT_EQ(Floating(), (std::vector<std::string>{"CY", "ANA"}));
}

TEST_F(RivalChaseFixture, WithNoRivalThePanelCountsDownToTheBestAndGoes) {
  Chase(300, {}, {});
  // Pins the target to the best, so the figures below do not rest on what TakeRival leaves for an
  // empty list.
  core::Modules::totalScoreNow = 300;
  Score(120);
  EXPECT_EQ(Missing(), "180");
  // Reaching the best exactly is enough to beat it, and this too floats one copy.
  Score(300);
  EXPECT_FALSE(panel->ActiveSelf());
  ASSERT_EQ(Floating().size(), 1u);
}

TEST_F(RivalChaseFixture, AListThatArrivesAfterThePanelWasSetUpTakesThePanelWhenTheBestIsBeaten) {
  Chase(300, {}, {});
  // The lists are filled after TakeRival ran, so the panel still aims at the best of 300. Beating
  // that takes Ana as the next target instead of hiding the panel, and her 450 is still ahead of
  // 300.
  core::Modules::fbNameEnemy = {"Ana"};
  core::Modules::fbAvatarEnemy = {"Null"};
  core::Modules::fbHighScore = {450};
  Score(300);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(Name(), "ANA");
  EXPECT_EQ(core::Modules::totalScoreNow, 450);
  EXPECT_EQ(core::Modules::fbHighScore.size(), 1u) << "not passed yet";
}

TEST_F(RivalChaseFixture, AHiddenPanelIsLeftAlone) {
  Chase(500, {"Cy"}, {650});
  panel->SetActive(false);
  // 700 is above Cy's 650, so only the hidden panel keeps the rival in the list.
  Score(700);
  EXPECT_EQ(core::Modules::fbHighScore.size(), 1u);
  EXPECT_TRUE(Floating().empty());
}

}  // namespace
}  // namespace track::test
