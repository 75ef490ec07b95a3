// The first-run guide: each of the four swipes, when it is the one asked for, moves the guide on,
// with the next text in the player's language and the arrow turned to the next direction.

#include "meta/AllLanguages.h"
#include "platform/ui/Text.h"
#include "tests/runner/HeroControllerTests.h"

#include <cmath>

namespace runner::test {
namespace {

class Guide : public HeroScene {
 public:
  void SetUp() override {
    HeroScene::SetUp();
    std::string error;
    ASSERT_TRUE(meta::AllLanguages::Load(PLOVANTIX_TEST_CONTENT, core::Modules::coinBonusInvite, &error)) << error;
    panel = e.CreateObject("PanelGameGuide");
    text = e.CreateObject("TextGuide", panel)->AddComponent<platform::ui::Text>();
    arrow = e.CreateObject("ArrowGuide", panel);
    text->SetText(meta::AllLanguages::Pick(meta::AllLanguages::playSwipeLeft, 3));  // as the run's start shows it
    core::Modules::panelGameGuide = panel;
    core::Modules::gameGuide = "YES";
    core::Modules::stepGuide = 0;
    core::Modules::indexLanguage = 3;
  }
  void Swipe(char swipe) {
    if (swipe == 'l') hero->MoveLeft(true);
    if (swipe == 'r') hero->MoveRight(true);
    if (swipe == 'u') hero->MoveUp(true);
    if (swipe == 'd') hero->MoveDown(true);
  }
  platform::engine::Object* panel = nullptr;
  platform::ui::Text* text = nullptr;
  platform::engine::Object* arrow = nullptr;
};

struct Step {
  char swipe;
  int step;                                // after the swipe
  const std::vector<std::string>* texts;   // nullptr: the text is unchanged
  float arrow;                             // degrees about z; < 0: hidden
};

TEST_F(Guide, EachExpectedSwipeMovesTheGuideOnAndOthersDoNot) {
  const std::vector<Step> steps = {
      {'r', 0, nullptr, 0},                          // not the swipe asked for
      {'l', 1, &meta::AllLanguages::playSwipeRight, 180},
      {'u', 1, nullptr, 180},
      {'r', 2, &meta::AllLanguages::playSwipeUp, 270},
      {'d', 2, nullptr, 270},
      {'u', 3, &meta::AllLanguages::playSwipeDown, 90},
      {'d', 4, &meta::AllLanguages::playUseHoverboard, -1},
      {'l', 4, nullptr, -1},                         // the board's double tap comes next
  };
  std::string shown = text->GetText();
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    Settle();
    Swipe(s.swipe);
    EXPECT_EQ(core::Modules::stepGuide, s.step) << "swipe " << i << " '" << s.swipe << "'";
    if (s.texts) shown = meta::AllLanguages::Pick(*s.texts, core::Modules::indexLanguage);
    EXPECT_EQ(text->GetText(), shown) << "swipe " << i;
    EXPECT_FALSE(shown.empty());
    if (s.arrow < 0) {
      EXPECT_FALSE(arrow->ActiveSelf()) << "swipe " << i;
    } else {
      const float z = arrow->LocalEulerAngles().z * 3.14159265f / 180;
      EXPECT_NEAR(std::cos(z), std::cos(s.arrow * 3.14159265f / 180), 1e-3) << "swipe " << i;
      EXPECT_NEAR(std::sin(z), std::sin(s.arrow * 3.14159265f / 180), 1e-3) << "swipe " << i;
    }
  }
  EXPECT_EQ(meta::AllLanguages::Pick(meta::AllLanguages::playSwipeRight, 3), meta::AllLanguages::playSwipeRight.at(3))
      << "the language of the player, not the first";
}

TEST_F(Guide, WithoutItsPanelTheGuideStillMovesOn) {
  core::Modules::panelGameGuide = nullptr;
  hero->MoveLeft(true);
  EXPECT_EQ(core::Modules::stepGuide, 1);
  Settle();
  core::Modules::panelGameGuide = e.CreateObject("EmptyPanel");
  hero->MoveRight(true);
  EXPECT_EQ(core::Modules::stepGuide, 2) << "a panel without its children is no fault either";
}

TEST_F(Guide, OutsideTheGuideNothingIsShown) {
  core::Modules::gameGuide = "NO";
  text->SetText("before");
  hero->MoveLeft(true);
  EXPECT_EQ(core::Modules::stepGuide, 0);
  EXPECT_EQ(text->GetText(), "before");
}

}  // namespace
}  // namespace runner::test
