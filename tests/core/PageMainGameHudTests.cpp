// The main page's in-run display on a small scene: the head-start and score-booster buttons with the
// head start's lock, the menu totals' "+N", the wait for the rival list, the challenge letters and the
// look of a button that can be switched off.

#include "core/ButtonStatus.h"
#include "core/ListMissionsClass.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "meta/Recorder.h"
#include "platform/engine/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core::test {
using platform::engine::Engine;
using platform::engine::Object;

namespace {

// One step of the simulated clock. The waits below are made of these steps, so no test depends on
// real time.
constexpr double kFrame = 1.0 / 60;

// The scene holds the templates that the page copies from and the panels it writes to, and one
// frame is run so that the page has started. Tests then change the record's fields, let simulated
// time pass and read the texts and active flags.
class HudFixture : public GameFixture {
 protected:
  void SetUp() override {
    // The record is static, so the values the page may read at its start are set before the page
    // is made.
    Modules::gameGuide = "NO";
    Modules::fbHighScore.clear();
    Modules::fbNameEnemy.clear();
    Modules::totalSkis = 5;
    Modules::totalKey = 0;
    Modules::totalHeadStart = 3;
    Modules::totalScoreBooster = 0;
    Modules::dataMissionsUse.clear();
    Modules::dataChallengeUse.clear();
    Object* camera = e.CreateObject("Main Camera");
    page = camera->AddComponent<PageMainGame>();
    buttonBuy = e.CreateObject("ButtonBuy");
    page->containButtonBuy = buttonBuy;
    Object* templates = e.CreateObject("Templates");
    // The holder is switched off, not the templates: they stay out of sight here, while their own
    // flags remain active, so a copy under an active parent can show.
    templates->SetActive(false);
    Object* button = e.CreateObject("ButtonItemBuy", templates);
    e.CreateObject("Icon", button)->AddComponent<platform::ui::Image>();
    e.CreateObject("Number", button)->AddComponent<platform::ui::Text>();
    // The lock has two parts, an image that can be disabled and a child that can be hidden.
    // Locked() wants both on.
    Object* lock = e.CreateObject("IconLock", button);
    lock->AddComponent<platform::ui::Image>();
    e.CreateObject("Lock", lock);
    page->panelShowBuyItems = button;
    Object* effect = e.CreateObject("EffectAddPoint", templates);
    e.CreateObject("TextXPoint", effect)->AddComponent<platform::ui::Text>();
    page->panelEffectAddPoint = effect;
    Object* skis = e.CreateObject("Skis");
    page->textSkis = skis->AddComponent<platform::ui::Text>();
    page->parentSkis = e.CreateObject("ParentSkis", skis);
    rivalPanel = e.CreateObject("HighScoreNow");
    e.CreateObject("TextHighScore", rivalPanel)->AddComponent<platform::ui::Text>();
    page->panelHighScoreNow = rivalPanel;
    // The page registers these when it wakes, which it did as it was added.
    Modules::containButtonBuy = buttonBuy;
    Modules::panelEffectAddPoint = effect;
    Modules::panelHighScoreNow = rivalPanel;
    e.Frame(kFrame);  // starts the page: a run is prepared
  }
  // The objects are destroyed with the engine member after this step, so the record lets go of
  // them first.
  void TearDown() override { Modules::ClearSceneReferences(); }
  void Wait(double seconds) {
    // The sum of many sixtieths can end a hair below the target, and the small margin keeps that
    // from adding a frame. For 2.1 seconds the loop runs 126 frames.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) e.Frame(kFrame);
  }
  static bool Locked(const Object& button) {
    // The button must have been copied from the template, since a missing IconLock is not checked
    // for.
    const Object* lock = button.FindChild("IconLock");
    return lock->GetComponent<platform::ui::Image>()->Enabled() && lock->FindChild("Lock")->ActiveSelf();
  }
  static std::string TextOf(const Object& o, const char* child) {
    return o.FindChild(child)->GetComponent<platform::ui::Text>()->GetText();
  }
  // The "+N" effects on show under a parent (the pool keeps the others there, hidden).
  static std::vector<const Object*> Shown(const Object& parent) {
    // The order of the children is kept, so the front is the one drawn first and the back the one
    // drawn last.
    std::vector<const Object*> shown;
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
      if (parent.Child(i)->ActiveSelf()) shown.push_back(parent.Child(i));
    }
    return shown;
  }

  Engine e;
  PageMainGame* page = nullptr;
  Object *buttonBuy = nullptr, *rivalPanel = nullptr;
};

TEST_F(HudFixture, ARunGetsAButtonForEachConsumableOwnedWithTheHeadStartLocked) {
  struct Case {
    int headStarts, boosters;
    std::vector<std::pair<std::string, float>> buttons;  // code and height
  };
  // The heights close the gap: the booster sits at 120 above a head start, but moves down to 0
  // when there is none.
  const Case cases[] = {
      {3, 2, {{"headStart", 0}, {"scoreBooster", 120}}},
      {0, 2, {{"scoreBooster", 0}}},
      {1, 0, {{"headStart", 0}}},
      {0, 0, {}},
  };
  for (const auto& c : cases) {
    Modules::totalHeadStart = c.headStarts;
    Modules::totalScoreBooster = c.boosters;
    // Set to true before each row, so that the false expected below must come from preparing the
    // buttons.
    Modules::allowUseHoverbike = true;
    page->ReCreateButtonItemBuys();
    e.Frame(kFrame);  // the old buttons go at the end of the frame
    // The count is asserted, not just expected, because the loop below indexes the children and
    // would run past the end if one were missing.
    ASSERT_EQ(buttonBuy->ChildCount(), c.buttons.size()) << c.headStarts << " head starts, " << c.boosters << " boosters";
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      const Object& b = *buttonBuy->Child(i);
      EXPECT_EQ(b.Name(), c.buttons[i].first);
      EXPECT_EQ(b.LocalPosition().y, c.buttons[i].second);
      EXPECT_EQ(TextOf(b, "Number"), std::to_string(c.buttons[i].first == "headStart" ? c.headStarts : c.boosters));
    }
    EXPECT_FALSE(Modules::allowUseHoverbike) << "a head start waits until the runner allows it";
    if (c.headStarts > 0) {
      EXPECT_TRUE(Locked(*buttonBuy->Child(0)));
    }
  }
}

TEST_F(HudFixture, AllowingTheHeadStartLiftsTheLockOfTheHeadStartButtonOnly) {
  // With the 3 head starts from the setup this gives two buttons, the head start as child 0 and
  // the booster as child 1.
  Modules::totalScoreBooster = 2;
  Modules::allowUseHoverbike = true;
  page->CreateButtonItemBuys();
  Object *headStart = buttonBuy->Child(0), *booster = buttonBuy->Child(1);
  ASSERT_TRUE(Locked(*headStart));
  ASSERT_TRUE(Locked(*booster)) << "the template's look";
  PageMainGame::SetAllowHoverbike(true);
  EXPECT_TRUE(Modules::allowUseHoverbike);
  EXPECT_FALSE(Locked(*headStart));
  EXPECT_TRUE(Locked(*booster)) << "only head-start buttons have a lock to show";
  // Withdrawing the permission must lock the button that is already there, without building it
  // again.
  PageMainGame::SetAllowHoverbike(false);
  EXPECT_TRUE(Locked(*headStart));
}

TEST_F(HudFixture, AChangedMenuTotalShowsPlusNAndThenTheNewTotal) {
  // The totals are checked every 2 s from 2 s after the page started.
  page->oldValueSkis = 5;
  // The checks fall at about 2, 4, 6 and 8 seconds. This wait ends at 2.1, the next at 4.1, just
  // after a check, so the effect of 0.3 seconds is still on show when it is looked at.
  Wait(2.1);  // the first check, with nothing changed
  EXPECT_TRUE(Shown(*page->parentSkis).empty());
  // The difference is taken from the last value shown: 8 - 5 = 3.
  Modules::totalSkis = 8;
  Wait(2.0);  // 0.1 s after the second check
  ASSERT_EQ(Shown(*page->parentSkis).size(), 1u);
  EXPECT_EQ(TextOf(*Shown(*page->parentSkis)[0], "TextXPoint"), "+3");
  EXPECT_NE(page->textSkis->GetText(), "8") << "the total changes once the +3 has shown";
  Wait(0.35);
  EXPECT_EQ(page->textSkis->GetText(), "8");
  EXPECT_TRUE(Shown(*page->parentSkis).empty()) << "the effect is gone after 0.3 s";
  Modules::totalSkis = 6;
  // 4.45 + 1.6 = 6.05, again just after a check and before the effect has gone. The text is a plus
  // sign followed by 6 - 8 = -2.
  Wait(1.6);
  ASSERT_EQ(Shown(*page->parentSkis).size(), 1u);
  EXPECT_EQ(TextOf(*Shown(*page->parentSkis)[0], "TextXPoint"), "+-2") << "a decrease shows its negative difference";
  Wait(0.5);
  // The check at 8 seconds passes during a run: it shows nothing, and the remembered value stays 6
  // although the total is now 9.
  Modules::statusGame = StatusGame::play;
  Modules::totalSkis = 9;
  Wait(2.0);
  EXPECT_TRUE(Shown(*page->parentSkis).empty()) << "only the menu refreshes its totals";
  EXPECT_EQ(page->oldValueSkis, 6);
  Modules::statusGame = StatusGame::menu;
}

TEST_F(HudFixture, PlusNEffectsComeFromAPoolAndEachGoesAfterItsOwnTime) {
  Object* parent = e.CreateObject("EffectParent");
  PageMainGame::BuildEffectAddPointPool(parent);
  PageMainGame::BuildEffectAddPointPool(parent);  // built once, whoever asks again
  // The expected counts are derived from the pool's own constant, so the test holds when its size
  // changes.
  const size_t pool = PageMainGame::kEffectAddPointPool;
  ASSERT_EQ(parent->ChildCount(), pool);
  EXPECT_TRUE(Shown(*parent).empty());
  // This effect starts at 0 and ends at 0.3 seconds. The others start at 0.1 and end at 1.1, so
  // the looks at 0.35 and 1.15 fall after the first end and after the rest.
  PageMainGame::ShowPanelEffectAddPoint(2, {10, 0, 0}, parent, 0.3f);
  Wait(0.1);
  // As many effects as the pool holds are asked for while one is still in use, so the last request
  // finds no free one and an extra is made.
  for (int i = 0; i < static_cast<int>(pool); ++i) PageMainGame::ShowPanelEffectAddPoint(10 + i, {0, 0, 0}, parent, 1.0f);
  auto shown = Shown(*parent);
  ASSERT_EQ(shown.size(), pool + 1);
  EXPECT_EQ(parent->ChildCount(), pool + 1) << "one more than the pool holds is made";
  EXPECT_EQ(TextOf(*shown.front(), "TextXPoint"), "+2");
  EXPECT_EQ(shown.front()->LocalPosition().x, 10);
  EXPECT_EQ(TextOf(*shown.back(), "TextXPoint"), "+" + std::to_string(10 + pool - 1)) << "the newest is drawn last";
  Wait(0.25);
  shown = Shown(*parent);
  ASSERT_EQ(shown.size(), pool) << "the first went after its 0.3 s";
  EXPECT_EQ(TextOf(*shown.front(), "TextXPoint"), "+10");
  Wait(0.8);
  EXPECT_TRUE(Shown(*parent).empty());
  PageMainGame::ShowPanelEffectAddPoint(7, {0, 0, 0}, parent, 0.3f);
  // The extra effect stayed with the pool: showing one more leaves the number of children
  // unchanged.
  EXPECT_EQ(parent->ChildCount(), pool + 1) << "shown again from the pool";
  ASSERT_EQ(Shown(*parent).size(), 1u);
  EXPECT_EQ(TextOf(*Shown(*parent)[0], "TextXPoint"), "+7");
}

TEST_F(HudFixture, TheRivalPanelWaitsUpToFiveSecondsForTheRivalList) {
  // With an empty rival list the target falls back to the player's own best, 300.
  Modules::totalScore = 300;
  page->CheckAvatarEnemy();
  Wait(4.5);
  EXPECT_FALSE(rivalPanel->ActiveSelf() && page->Runtime == 0) << "still waiting";
  // 4.5 + 1.0 = 5.5 seconds, past the limit of five, so the wait has given up and shown the panel
  // without a rival.
  Wait(1.0);
  EXPECT_TRUE(rivalPanel->ActiveSelf()) << "with no rival the panel chases the best score";
  EXPECT_EQ(page->Runtime, 0);
  EXPECT_EQ(Modules::totalScoreNow, 300);

  // The first half left the panel up; it is hidden so that its return can be put down to the
  // second wait.
  rivalPanel->SetActive(false);
  page->CheckAvatarEnemy();
  Wait(2.0);
  // The list is filled between two retries, so the panel is still hidden right after this. The
  // scores fall from 900 to 650, and the last entry becomes the target, with its name in capitals.
  Modules::fbHighScore = {900, 650};
  Modules::fbNameEnemy = {"Ann", "Bo"};
  EXPECT_FALSE(rivalPanel->ActiveSelf());
  Wait(1.0);
  EXPECT_TRUE(rivalPanel->ActiveSelf()) << "the list arrived: the panel is set up at the next retry";
  EXPECT_EQ(Modules::totalScoreNow, 650) << "the nearest rival is last";
  EXPECT_EQ(TextOf(*rivalPanel, "TextHighScore"), "BO");
  Modules::fbHighScore.clear();
  Modules::fbNameEnemy.clear();
}

TEST_F(HudFixture, APreparedRunCancelsTheLastRunsWaitForRivals) {
  page->CheckAvatarEnemy();
  Wait(1.0);
  page->ResetGame();
  // 1 + 6 = 7 seconds is beyond the five-second limit, so a wait that had survived the reset would
  // have shown the panel by now.
  Wait(6.0);
  EXPECT_FALSE(rivalPanel->ActiveSelf()) << "no rival panel over the menu";
}

TEST_F(HudFixture, TheChallengeShowsItsLettersWithTheCollectedOnesYellow) {
  Object* panel = e.CreateObject("Challenge");
  Object* content = e.CreateObject("Content", panel);
  // A single text is the model; the further letters are made from it.
  e.CreateObject("Text", content)->AddComponent<platform::ui::Text>();
  Modules::panelChallenge = panel;
  Modules::listTextRequire = {"R", "U", "N"};
  Modules::listTextColect = {"R"};
  // The second round repeats the update with one more letter collected. Three children again show
  // that the texts do not pile up.
  for (int round = 0; round < 2; ++round) {
    PageMainGame::UpdateValueChallenge();
    e.Frame(kFrame);
    ASSERT_EQ(content->ChildCount(), 3u) << "round " << round << ": one text per letter, the old copies gone";
    std::string shown;
    for (size_t i = 0; i < 3; ++i) {
      auto* t = content->Child(i)->GetComponent<platform::ui::Text>();
      shown += t->GetText();
      // Yellow has next to no blue, so the blue channel tells a collected letter from one still
      // missing.
      const bool yellow = t->GetColor().b < 0.1f;
      // The collected letters are the first ones of the word, so comparing positions is enough: R
      // in the first round, R and U in the second.
      EXPECT_EQ(yellow, i < Modules::listTextColect.size()) << "round " << round << ", letter " << i;
    }
    EXPECT_EQ(shown, "RUN");
    Modules::listTextColect = {"R", "U"};
  }
  EXPECT_GT(content->Child(1)->GetComponent<platform::ui::Text>()->GetColor().r, 0.9f) << "the second letter now collected";
  // A shorter word hides the copies it does not need, and a longer one shows them again: a letter
  // picked up in a run makes no new text.
  Modules::listTextRequire = {"G", "O"};
  Modules::listTextColect.clear();
  PageMainGame::UpdateValueChallenge();
  e.Frame(kFrame);
  // GO needs two texts, but the third child is still counted: it is hidden and waits for a longer
  // word.
  ASSERT_EQ(content->ChildCount(), 3u);
  EXPECT_EQ(content->Child(0)->GetComponent<platform::ui::Text>()->GetText() + content->Child(1)->GetComponent<platform::ui::Text>()->GetText(), "GO");
  EXPECT_FALSE(content->Child(2)->ActiveSelf());
  Modules::listTextRequire = {"R", "U", "N"};
  PageMainGame::UpdateValueChallenge();
  e.Frame(kFrame);
  ASSERT_EQ(content->ChildCount(), 3u);
  EXPECT_TRUE(content->Child(2)->ActiveSelf());
  EXPECT_EQ(content->Child(2)->GetComponent<platform::ui::Text>()->GetText(), "N");
  Modules::listTextRequire.clear();
  Modules::listTextColect.clear();
}

TEST_F(HudFixture, TheMissionPanelShowsItsCountAndTheChallengePanelHidesAfterTwoSeconds) {
  Object* missions = e.CreateObject("Missions");
  auto* icon = e.CreateObject("IconMissions", missions)->AddComponent<platform::ui::Image>();
  // The count's text sits one level down, in a child with the same name as its holder.
  Object* holder = e.CreateObject("TextMissions", missions);
  auto* count = e.CreateObject("TextMissions", holder)->AddComponent<platform::ui::Text>();
  Object* challenge = e.CreateObject("Challenge");
  e.CreateObject("Text", e.CreateObject("Content", challenge))->AddComponent<platform::ui::Text>();
  // Both panels start hidden, so an active one later has been switched on by the page.
  missions->SetActive(false);
  challenge->SetActive(false);
  Modules::panelMissions = missions;
  Modules::panelChallenge = challenge;

  page->ShowMissionsChallenge();
  EXPECT_FALSE(missions->ActiveSelf()) << "no mission taken";
  EXPECT_FALSE(challenge->ActiveSelf()) << "no challenge taken";

  // A non-empty string stands for a mission or challenge taken. The numbers the panel shows, 3 and
  // 10, are put into the counters below by hand.
  Modules::dataMissionsUse = "m;1;10;0;50;x";
  Modules::dataChallengeUse = "c;GO;1;100,200";
  Modules::runItemMissions = 3;
  Modules::totalItemMissions = 10;
  // The mission list holds pointers to these two local sprites, so it has to be emptied before the
  // test returns.
  platform::render::Sprite coinIcon, boxIcon;
  Modules::listMissions = {ListMissionsClass(&coinIcon, nullptr), ListMissionsClass(&boxIcon, nullptr)};
  Modules::indexItemMissions = 1;
  page->ShowMissionsChallenge();
  EXPECT_TRUE(missions->ActiveSelf());
  EXPECT_EQ(count->GetText(), "3/10");
  EXPECT_EQ(icon->GetSprite().get(), &boxIcon) << "the icon of the mission's kind";
  // Index 7 lies outside a list of two entries; the update must not read there, and the icon set
  // before remains.
  Modules::indexItemMissions = 7;
  PageMainGame::UpdateValueMissions();
  EXPECT_EQ(icon->GetSprite().get(), &boxIcon) << "a kind the catalogue does not list keeps the icon";
  Modules::listMissions.clear();
  Modules::indexItemMissions = 0;
  EXPECT_TRUE(challenge->ActiveSelf());
  // 1.9 seconds is just short of the two, and 0.2 more makes 2.1, so the hiding falls between the
  // two looks.
  Wait(1.9);
  EXPECT_TRUE(challenge->ActiveSelf());
  Wait(0.2);
  EXPECT_FALSE(challenge->ActiveSelf());
  EXPECT_TRUE(missions->ActiveSelf()) << "the mission panel stays";
  Modules::dataMissionsUse.clear();
  Modules::dataChallengeUse.clear();
}

TEST_F(HudFixture, AButtonSwitchedOffTakesNoPressesAndTakesTheDisabledColours) {
  Object* o = e.CreateObject("ShareVideo");
  auto* background = o->AddComponent<platform::ui::Image>();
  auto* button = o->AddComponent<platform::ui::Button>();
  Object* label = e.CreateObject("Label", o);
  auto* text = label->AddComponent<platform::ui::Text>();
  auto* status = o->AddComponent<ButtonStatus>();
  status->myBackground = background;
  status->myText = text;
  // Each colour differs from its counterpart in a channel checked below, so one channel is enough
  // to tell which set is in use.
  status->enableColorBackground = {0, 1, 0, 1};
  status->disableColorBackground = {1, 0, 0, 1};
  status->enableColorText = {0, 0, 1, 1};
  status->disableColorText = {0.5f, 0.5f, 0.5f, 1};
  status->Disable();
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_EQ(background->GetColor().r, 1);
  EXPECT_EQ(text->GetColor().r, 0.5f);
  status->Enable();
  EXPECT_TRUE(button->IsInteractable());
  EXPECT_EQ(background->GetColor().g, 1);
  EXPECT_EQ(text->GetColor().b, 1);
}

TEST_F(HudFixture, TheVideoShareButtonIsOnOnlyWhileARecordedVideoWaits) {
  Object* o = e.CreateObject("ShareVideo");
  o->AddComponent<platform::ui::Image>();
  auto* button = o->AddComponent<platform::ui::Button>();
  // The status component gets no background or text here; the test follows just whether the button
  // can be pressed.
  o->AddComponent<ButtonStatus>();
  PageMainGame::SetStatusButShareVideo(o);
  EXPECT_FALSE(button->IsInteractable()) << "no recorder in the scene";
  // Adding the recorder is enough to make it the shared instance, which the next line asserts
  // because the button's state depends on it.
  auto* recorder = e.CreateObject("Recorder")->AddComponent<meta::Recorder>();
  ASSERT_EQ(meta::Recorder::Instance, recorder);
  PageMainGame::SetStatusButShareVideo(o);
  EXPECT_FALSE(button->IsInteractable()) << "nothing recorded";
  // The flag alone does not change the button; its state follows at the next call.
  recorder->isAvailableVideo = true;
  PageMainGame::SetStatusButShareVideo(o);
  EXPECT_TRUE(button->IsInteractable());
  PageMainGame::SetStatusButShareVideo(nullptr);  // a scene without the button: nothing happens
}

}  // namespace
}  // namespace core::test
