// The first-run guide: each of the four swipes, when it is the one asked for, moves the guide on,
// with the next text in the player's language and the arrow turned to the next direction.

#include "meta/AllLanguages.h"
#include "platform/ui/Text.h"
#include "tests/runner/HeroControllerTests.h"

#include <cmath>

namespace herotest {
namespace {

class Guide : public HeroScene {
 public:
  void SetUp() override {
    HeroScene::SetUp();
    std::string error;
    ASSERT_TRUE(AllLanguages::Load(PLOVANTIX_TEST_CONTENT, Modules::coinBonusInvite, &error)) << error;
    panel = e.CreateObject("PanelGameGuide");
    text = e.CreateObject("TextGuide", panel)->AddComponent<engine::Text>();
    arrow = e.CreateObject("ArrowGuide", panel);
    text->SetText(AllLanguages::Pick(AllLanguages::playSwipeLeft, 3));  // as the run's start shows it
    Modules::panelGameGuide = panel;
    Modules::gameGuide = "YES";
    Modules::stepGuide = 0;
    Modules::indexLanguage = 3;
  }
  void Swipe(char swipe) {
    if (swipe == 'l') hero->MoveLeft(true);
    if (swipe == 'r') hero->MoveRight(true);
    if (swipe == 'u') hero->MoveUp(true);
    if (swipe == 'd') hero->MoveDown(true);
  }
  engine::Object* panel = nullptr;
  engine::Text* text = nullptr;
  engine::Object* arrow = nullptr;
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
      {'l', 1, &AllLanguages::playSwipeRight, 180},
      {'u', 1, nullptr, 180},
      {'r', 2, &AllLanguages::playSwipeUp, 270},
      {'d', 2, nullptr, 270},
      {'u', 3, &AllLanguages::playSwipeDown, 90},
      {'d', 4, &AllLanguages::playUseHoverboard, -1},
      {'l', 4, nullptr, -1},                         // the board's double tap comes next
  };
  std::string shown = text->GetText();
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    Settle();
    Swipe(s.swipe);
    EXPECT_EQ(Modules::stepGuide, s.step) << "swipe " << i << " '" << s.swipe << "'";
    if (s.texts) shown = AllLanguages::Pick(*s.texts, Modules::indexLanguage);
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
  EXPECT_EQ(AllLanguages::Pick(AllLanguages::playSwipeRight, 3), AllLanguages::playSwipeRight.at(3))
      << "the language of the player, not the first";
}

TEST_F(Guide, WithoutItsPanelTheGuideStillMovesOn) {
  Modules::panelGameGuide = nullptr;
  hero->MoveLeft(true);
  EXPECT_EQ(Modules::stepGuide, 1);
  Settle();
  Modules::panelGameGuide = e.CreateObject("EmptyPanel");
  hero->MoveRight(true);
  EXPECT_EQ(Modules::stepGuide, 2) << "a panel without its children is no fault either";
}

TEST_F(Guide, OutsideTheGuideNothingIsShown) {
  Modules::gameGuide = "NO";
  text->SetText("before");
  hero->MoveLeft(true);
  EXPECT_EQ(Modules::stepGuide, 0);
  EXPECT_EQ(text->GetText(), "before");
}

}  // namespace
}  // namespace herotest
