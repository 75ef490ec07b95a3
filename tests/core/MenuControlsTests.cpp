// The main page's menu on a small scene: the fifteen texts and their fonts in every language the
// table has, and which buttons show: those whose page or dialog is in the game, never one that would
// do nothing.

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "meta/AllLanguages.h"
#include "meta/ChallengeController.h"
#include "meta/MissionsController.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core::test {
using platform::engine::Object;

namespace {

// Stands for a page controller or a dialog of a later part of the game.
class PageProbe : public platform::engine::Behaviour<PageProbe> {
 public:
  // The game code does not know this test class, so it can reach a probe just by the method names
  // registered below. A name that differs from the one the page calls would leave the counter at
  // 0.
  static constexpr const char* kClassName = "PageProbe";
  static void Register(platform::engine::ClassBuilder<PageProbe>& b) {
    b.Method("CallStart", &PageProbe::CallStart);
    b.Method("ShowMessageBox", &PageProbe::ShowMessageBox);
    b.Method("StartShowMessage", &PageProbe::StartShowMessage);
  }
  // The three entry points share one counter: a test learns how often the probe was started, not
  // through which of them.
  void CallStart() { ++starts; }
  void ShowMessageBox() { ++starts; }
  void StartShowMessage() { ++starts; }
  int starts = 0;
};

// A camera carries the page, and a menu object holds one bare child per button. Tests put pages
// and dialogs into the page's fields, ask for a refresh, and read which children are active.
class MenuControlsTest : public GameFixture {
 protected:
  void SetUp() override {
    std::string error;
    // The label test compares against the loaded tables, so a failed load ends the setup here with
    // the loader's message.
    ASSERT_TRUE(meta::AllLanguages::Load(PLOVANTIX_TEST_CONTENT, 300, &error)) << error;
    Modules::indexLanguage = 0;
    camera = e.CreateObject("Main Camera");
    page = camera->AddComponent<PageMainGame>();
    menu = e.CreateObject("Menu");
    page->containUIMenu = menu;
    // The buttons are plain objects told apart by name, with no button component, because the
    // tests look just at whether they are active. Shown() does not check for a missing child, so a
    // name it is asked for must be in this list.
    for (const char* name : {"Ranking", "Hero", "Shop", "Online", "Rooms", "FreeSkis", "FreeKeys", "NoteGetFree", "Missions",
                             "Challenge", "Setting", "Rate", "Share", "Invite", "Record", "StopRecord", "ShareVideo"}) {
      e.CreateObject(name, menu);
    }
  }
  bool Shown(const char* name) const { return menu->FindChild(name)->ActiveSelf(); }
  // A page keeps its controller on a child called MainCamera. Without that child the container
  // exists but has nothing to start, which is the case where its button must stay hidden.
  Object* Page(const char* name, bool withController) {
    Object* p = e.CreateObject(name);
    if (withController) e.CreateObject("MainCamera", p)->AddComponent<PageProbe>();
    return p;
  }
  // A dialog differs from a page in that the probe sits on the dialog object itself.
  Object* Dialog(const char* name) {
    Object* d = e.CreateObject(name);
    d->AddComponent<PageProbe>();
    return d;
  }

  platform::engine::Engine e;
  Object* camera = nullptr;
  Object* menu = nullptr;
  PageMainGame* page = nullptr;
};

TEST_F(MenuControlsTest, TheMenuTextsTakeTheirLanguageAndFont) {
  struct Label {
    // A pointer to member lets one table serve both to create the texts and to check them, so a
    // new label needs a single row.
    platform::ui::Text* PageMainGame::*field;
    const std::vector<std::string>& list;
    // True expects the font from list A, false from list B; the bonus content and the free-items
    // note are the two rows that use B.
    bool fontA;
  };
  const Label labels[] = {
      {&PageMainGame::textTapToPlay, meta::AllLanguages::menuTapToPlay, true},
      {&PageMainGame::textButMission, meta::AllLanguages::menuMissions, true},
      {&PageMainGame::textButChallenge, meta::AllLanguages::menuChallenge, true},
      {&PageMainGame::textButTopRun, meta::AllLanguages::menuTopRun, true},
      {&PageMainGame::textButHero, meta::AllLanguages::menuHero, true},
      {&PageMainGame::textButShop, meta::AllLanguages::menuShop, true},
      {&PageMainGame::textButOnline, meta::AllLanguages::menuOnline, true},
      {&PageMainGame::textButRooms, meta::AllLanguages::roomTitle, true},
      {&PageMainGame::textButApply, meta::AllLanguages::menuApply, true},
      {&PageMainGame::textButCancel, meta::AllLanguages::menuCancel, true},
      {&PageMainGame::textButUpVideo, meta::AllLanguages::menuUpVideo, true},
      {&PageMainGame::textFindOpponents, meta::AllLanguages::menuFindOpponents, true},
      {&PageMainGame::textTitleBonusFirst, meta::AllLanguages::playBonusTitle, true},
      {&PageMainGame::textContentBonusFirst, meta::AllLanguages::playBonusContent, false},
      {&PageMainGame::textButtonBonusFirst, meta::AllLanguages::playBonusButton, true},
      {&PageMainGame::textNoteGetFree, meta::AllLanguages::menuGetFree, false},
  };
  for (const Label& label : labels) page->*label.field = e.CreateObject("Label")->AddComponent<platform::ui::Text>();
  page->textNeedKeys = e.CreateObject("NeedKeys")->AddComponent<platform::ui::Text>();
  // This text is set once before the loop and must survive the change to each language, while its
  // font follows list A.
  page->textNeedKeys->SetText("NEED KEYS: 4");
  for (int language = 0; language < meta::AllLanguages::kLanguageCount; ++language) {
    SCOPED_TRACE("language " + meta::AllLanguages::listLangShort[static_cast<size_t>(language)]);
    Modules::indexLanguage = language;
    // The language is taken from the record's index, so the index has to be set before this call.
    page->ChangeAllLanguage();
    for (const Label& label : labels) {
      const platform::ui::Text* text = page->*label.field;
      EXPECT_EQ(text->GetText(), label.list[static_cast<size_t>(language)]);
      const auto& fonts = label.fontA ? meta::AllLanguages::listFontLangA : meta::AllLanguages::listFontLangB;
      EXPECT_EQ(text->GetFont().path, fonts[static_cast<size_t>(language)].path);
    }
    EXPECT_EQ(page->textNeedKeys->GetText(), "NEED KEYS: 4") << "only its font changes here";
    EXPECT_EQ(page->textNeedKeys->GetFont().path, meta::AllLanguages::listFontLangA[static_cast<size_t>(language)].path);
  }
}

TEST_F(MenuControlsTest, AButtonShowsOnlyWhileItsPageOrDialogIsInTheGame) {
  // Nothing of the later parts: only the settings, the rate dialog and the two record dialogs here.
  camera->AddComponent<meta::MissionsController>();
  // Missions and Challenge get both a controller on the camera and a box of their own, and their
  // buttons are expected to show.
  camera->AddComponent<meta::ChallengeController>();
  page->missionsBox = e.CreateObject("MissionsBox");
  page->challengeBox = e.CreateObject("ChallengeBox");
  page->mesSetting = Dialog("Setting");
  page->rateBox = Dialog("RateBox");
  page->containAchievement = Page("Achievement", false);  // the container is there, its controller is not
  page->containHeroConstruct = Page("HeroConstruct", false);
  page->UpdateMenuControls();
  for (const char* shown : {"Missions", "Challenge", "Setting", "Rate"}) EXPECT_TRUE(Shown(shown)) << shown;
  for (const char* hidden : {"Ranking", "Hero", "Shop", "Online", "Rooms", "FreeSkis", "FreeKeys", "NoteGetFree", "Share",
                             "Invite", "Record", "StopRecord", "ShareVideo"}) {
    EXPECT_FALSE(Shown(hidden)) << hidden;
  }

  // The later parts arrive: each brings its button back, and the button reaches it.
  page->containAchievement = Page("Achievement", true);
  // The old results container is replaced by one with a controller, and four more parts are added.
  // These five parts bring back six buttons.
  page->containShopItem = Page("ShopItem", true);
  page->getKeysBox = Dialog("GetKeys");
  page->findOpponentsBox = Dialog("FindOpponents");
  page->networkBox = Dialog("NetworkBox");
  // Filling the fields does not change the menu by itself; the buttons follow at this call.
  page->UpdateMenuControls();
  for (const char* shown : {"Ranking", "Shop", "FreeKeys", "NoteGetFree", "Online", "Rooms"}) EXPECT_TRUE(Shown(shown)) << shown;
  // Hero stays hidden although its container has been there from the start, because that container
  // still has no controller.
  for (const char* hidden : {"Hero", "FreeSkis", "Share", "Invite"}) EXPECT_FALSE(Shown(hidden)) << hidden;

  // The flag is set first so that the click can be seen to clear it, and a main page is provided
  // for the click to hide.
  Modules::showScorePlay = true;
  Modules::containMainGame = e.CreateObject("MainPage");
  page->ButtonRankingClick();
  EXPECT_FALSE(Modules::showScorePlay) << "the results page opens without a run to show";
  EXPECT_FALSE(Modules::containMainGame->ActiveSelf());
  EXPECT_TRUE(page->containAchievement->ActiveSelf());
  // Exactly 1 shows that the click started the controller on the page's child, and did so once.
  EXPECT_EQ(page->containAchievement->FindChild("MainCamera")->GetComponent<PageProbe>()->starts, 1);
  page->ButtonKeyMenuClick();
  EXPECT_TRUE(page->getKeysBox->ActiveSelf());
  EXPECT_EQ(page->getKeysBox->GetComponent<PageProbe>()->starts, 1);
  // The object goes away with the engine, so the static pointer is dropped here.
  Modules::containMainGame = nullptr;
}

}  // namespace
}  // namespace core::test
