// The characters and boards page on a real profile with a small catalogue of its own (characters
// "001" free, "002" for 10000, "005" for 20000; boards "001" free, "002" for 5000, "003" for 7000):
// buying with exactly the price and one coin short, a press during the red second, an owned entry
// chosen (UNLOCKED, then SELECTED), prices that are not sound, the lists built one row per physics
// step with the chosen row lit and scrolled to, and the saved owned lists and choices, good and bad.

#include "../core/CoreFixture.h"

#include "core/ItemAddHero.h"
#include "core/StatusGame.h"
#include "meta/SkisController.h"
#include "online/HeroShowcase.h"
#include "online/PageConstructHero.h"
#include "runner/HeroController.h"
#include "scenery/ChangeImageClick.h"
#include "scenery/RotateZModels.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace online::test {
using core::test::ProfileFixture;

namespace {

// Takes the first text of a language list, which the expected labels compare against. It indexes
// without a check, so the list must hold at least one entry.
const std::string& English(const std::vector<std::string>& list) { return list[0]; }

constexpr float kStep = 0.02f;  // a frame of one physics step

// The note is an index into the descriptions: entry "002" has note 1, and the tests expect
// heroInfoHero[1] for it. The cost is a double here and is narrowed when the entry is made, to int
// for a character and to float for a board.
struct CatalogueEntry {
  const char* id;
  double cost;
  int note;
};
// The order matters as much as the ids. Tests reach entries by position, so "005" must stay at
// index 2 for the scroll check, and "003" must stay at index 2 of the boards for the check of the
// worn board.
const CatalogueEntry kHeroes[] = {{"001", 0, 0}, {"002", 10000, 1}, {"005", 20000, 2}};
const CatalogueEntry kBoards[] = {{"001", 0, 0}, {"002", 5000, 1}, {"003", 7000, 2}};

// Fixture that puts a small catalogue into the shared Modules lists and builds the page by hand,
// wiring each field the tests rely on. Tests drive the page through its button methods and then
// advance time with Steps, because the lists fill and the red refusal ends over physics steps and
// not inside the call.
class CharacterPageTest : public ProfileFixture {
 protected:
  // The profile is started before the catalogue and the page exist, so the owned lists and choices
  // are already loaded when a test opens the page. A test that needs other stored values writes
  // them and calls StartGame again.
  void SetUp() override {
    ProfileFixture::SetUp();
    StartGame();
    templates = e.CreateObject("Templates");
    // Switched off while still empty, so the catalogue entries sit under an inactive parent from
    // the moment they are made.
    templates->SetActive(false);
    for (const auto& h : kHeroes) AddHero(h.id, h.cost, h.note);
    for (const auto& b : kBoards) AddBoard(b.id, static_cast<float>(b.cost), b.note);
    BuildPage();
  }
  // The catalogue lists are shared between tests and hold plain pointers to objects of this
  // fixture's engine. They are emptied here because the next test appends its own entries to the
  // same lists and would otherwise find the old ones in front of them.
  void TearDown() override {
    e.FinishFrame();
    core::Modules::listHeroUse.clear();
    core::Modules::listSkisUse.clear();
    ProfileFixture::TearDown();
  }
  // Adds one character at the end of the catalogue. The object's name, "Hero" plus the id, is what
  // PreviewModel later returns, so the tests identify the previewed character by it. The "Feet"
  // child gives a board a place to attach, under the name AddBoard uses.
  platform::engine::Object* AddHero(const std::string& id, double cost, int note) {
    platform::engine::Object* o = e.CreateObject("Hero" + id, templates);
    auto* hero = o->AddComponent<runner::HeroController>();
    hero->idHero = id;
    hero->costHero = static_cast<int>(cost);
    hero->noteHero = note;
    hero->aniRunSkis = "Ride";
    e.CreateObject("Feet", o);
    core::Modules::listHeroUse.push_back(o);
    return o;
  }
  // Adds one board at the end of the catalogue. The cost stays a float so that a test can give it
  // a fraction or NaN, which an int could not hold.
  platform::engine::Object* AddBoard(const std::string& id, float cost, int note) {
    platform::engine::Object* o = e.CreateObject("Board" + id, templates);
    auto* skis = o->AddComponent<meta::SkisController>();
    skis->idSkis = id;
    skis->costSkis = cost;
    skis->noteSkis = note;
    // The text "Feet" has to match the child that AddHero creates; the boards test then looks for
    // the board among the character's descendants.
    o->AddComponent<core::ItemAddHero>()->setupItem = {core::SetupItemBody{"N01", "Feet", {}, {}, platform::engine::Vector3::One()}};
    core::Modules::listSkisUse.push_back(o);
    return o;
  }
  platform::ui::Text* NewText(const char* name, platform::engine::Object* parent) {
    return e.CreateObject(name, parent)->AddComponent<platform::ui::Text>();
  }
  // A row as the scene's template makes it: the lit-up component and its sale badge first.
  platform::engine::Object* RowTemplate(const char* name) {
    platform::engine::Object* row = e.CreateObject(name, page);
    // The template stays inactive, and Rows counts active children alone, so a row has to be
    // switched on by the page before a test sees it.
    row->SetActive(false);
    row->AddComponent<platform::ui::RectTransform>();
    row->AddComponent<platform::ui::Image>();
    auto* click = row->AddComponent<scenery::ChangeImageClick>();
    click->colorFontButton = platform::engine::Color{1, 0.85f, 0.3f, 1};
    click->colorOriginButton = platform::engine::Color{0.2f, 0.2f, 0.4f, 1};
    e.CreateObject("Icon", row)->AddComponent<platform::ui::Image>();
    // Must be created after "Icon": the tests look for the model of a row under Child(1), which is
    // this object.
    platform::engine::Object* thumb = e.CreateObject("Thumb", row);
    e.CreateObject("Stage", thumb)->AddComponent<HeroShowcase>();
    return row;
  }
  // Builds the page's objects and fills the component's fields, then runs one frame so the engine
  // has processed the new objects before a test calls CallStart. The fields are set before that
  // frame on purpose, as the page must not run with them empty.
  void BuildPage() {
    page = e.CreateObject("HeroConstruct");
    core::Modules::containHeroConstruct = page;
    platform::engine::Object* camera = e.CreateObject("MainCamera", page);
    hero = camera->AddComponent<PageConstructHero>();
    hero->textCoin = NewText("Coins", page);
    hero->textKey = NewText("Keys", page);
    hero->panelBuyHero = e.CreateObject("PanelBuyHero", page);
    hero->panelBuySkis = e.CreateObject("PanelBuySkis", page);
    hero->textValueHero = NewText("Value", hero->panelBuyHero);
    // Gives the price a known colour, so that the purchase test can tell the red of a refusal from
    // the colour put back afterwards.
    hero->textValueHero->SetColor(kWhite);
    hero->textValueSkis = NewText("Value", hero->panelBuySkis);
    hero->textNoteHero = NewText("Note", hero->panelBuyHero);
    hero->textNoteSkis = NewText("Note", hero->panelBuySkis);
    hero->contentHero = e.CreateObject("Content", hero->panelBuyHero);
    hero->contentHero->AddComponent<platform::ui::RectTransform>();
    hero->contentSkis = e.CreateObject("Content", hero->panelBuySkis);
    hero->contentSkis->AddComponent<platform::ui::RectTransform>();
    // The row templates hang under the page and not under a content object, so they are not among
    // the children that Rows walks through.
    hero->itemTempHero = RowTemplate("RowHero");
    hero->itemTempSkis = RowTemplate("RowSkis");
    hero->iconHeroSale = e.CreateObject("Sale", hero->panelBuyHero)->AddComponent<platform::ui::Image>();
    hero->stageShow = e.CreateObject("Stage", page)->AddComponent<HeroShowcase>();
    hero->colorError = kRed;
    // One scroll position per row, by index. With "005" chosen the index is 2 and the content is
    // expected at x = -100. The boards have different numbers, so a mix-up of the two lists would
    // show.
    hero->valueScrollHero = {0, -50, -100};
    hero->valueScrollSkis = {0, -60, -120};
    Frame();
  }
  // Starts the page and waits until the character list is complete. The boards list is loaded
  // separately, by ButtonBuySkisClick and further steps. The loops over cases call Open again for
  // each case on the same page.
  void Open() {
    hero->CallStart();
    Steps(4);  // three rows and the step that ends the list
  }
  void Frame() { e.Frame(kStep); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Collects the active rows in child order, which the tests compare with the catalogue order. An
  // active child without a ChangeImageClick would add a null pointer, so the content should hold
  // nothing but rows.
  std::vector<scenery::ChangeImageClick*> Rows(platform::engine::Object* content) {
    std::vector<scenery::ChangeImageClick*> rows;
    for (size_t i = 0; i < content->ChildCount(); ++i) {
      if (content->Child(i)->ActiveSelf()) rows.push_back(content->Child(i)->GetComponent<scenery::ChangeImageClick>());
    }
    return rows;
  }
  // Gives the object name of the previewed catalogue entry, such as "Hero002", or an empty text
  // when the report names no model.
  std::string PreviewModel() const { return HeroShowcase::Report(hero->heroChooseShow).value("model", ""); }

  static constexpr platform::engine::Color kWhite{1, 1, 1, 1};
  static constexpr platform::engine::Color kRed{1, 0.2f, 0.2f, 1};
  platform::engine::Engine e;
  platform::engine::Object* templates = nullptr;
  platform::engine::Object* page = nullptr;
  // Despite its name this is the page's component, not a character. The engine's object owns it,
  // so the fixture does not delete it.
  PageConstructHero* hero = nullptr;
};

// Nothing has been stored yet, so the starter has to come from the loading code itself. The button
// reads as selected, not as unlocked, because the starter is both owned and in use.
TEST_F(CharacterPageTest, AFirstStartOwnsAndShowsTheStarterCharacterAsSelected) {
  Open();
  EXPECT_EQ(core::Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(core::Modules::listSkisUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(hero->codeHeroChoose, "001");
  EXPECT_EQ(hero->textValueHero->GetText(), English(meta::AllLanguages::heroSelected));
  EXPECT_EQ(hero->textNoteHero->GetText(), English(meta::AllLanguages::heroInfoHero[0]));
  EXPECT_EQ(PreviewModel(), "Hero001");
  EXPECT_TRUE(hero->panelBuyHero->ActiveSelf());
  EXPECT_FALSE(hero->panelBuySkis->ActiveSelf());
}

// Buying or choosing on either tab, by what the profile holds.
TEST_F(CharacterPageTest, ThePriceButtonBuysWithExactlyThePriceRefusesOneCoinShortAndChoosesWhatIsOwned) {
  // One press of the price button with the state around it. The owned list applies to the tab
  // under test; the other tab is left with the starter alone.
  struct Case {
    const char* what;
    bool boards;
    const char* id;
    int coins;
    std::vector<std::string> owned;    // before
    const char* before;                // the button before the press ("" the price)
    int coinsAfter;
    std::vector<std::string> ownedAfter;
    bool chosen;                       // in use after the press
    const char* after;                 // the button after: "selected", "notEnough" or a price
  };
  // Both tabs get the same three situations. With 10000 coins a price of 10000 leaves 0, while
  // 9999 coins stay 9999 and nothing is added. The owned cases hold 50 and 0 coins, far below the
  // prices, which shows that choosing an owned entry costs nothing.
  const Case cases[] = {
      {"a character for exactly its price", false, "002", 10000, {"001"}, "10000", 0, {"001", "002"}, true, "selected"},
      {"a character one coin short", false, "002", 9999, {"001"}, "10000", 9999, {"001"}, false, "notEnough"},
      {"an owned character, not chosen", false, "005", 50, {"001", "005"}, "unlocked", 50, {"001", "005"}, true, "selected"},
      {"a board for exactly its price", true, "003", 7000, {"001"}, "7000", 0, {"001", "003"}, true, "selected"},
      {"a board one coin short", true, "002", 4999, {"001"}, "5000", 4999, {"001"}, false, "notEnough"},
      {"an owned board, not chosen", true, "002", 0, {"001", "002"}, "unlocked", 0, {"001", "002"}, true, "selected"},
  };
  // Turns the short words of the table into the texts of the game. Anything else is returned
  // unchanged, so a price such as "10000" is compared as it stands. Both tabs share the same three
  // texts.
  const auto label = [](const char* what) -> std::string {
    const std::string w = what;
    if (w == "selected") return English(meta::AllLanguages::heroSelected);
    if (w == "unlocked") return English(meta::AllLanguages::heroUnlocked);
    if (w == "notEnough") return English(meta::AllLanguages::heroNotEnough);
    return w;
  };
  for (const Case& c : cases) {
    core::Modules::totalCoin = c.coins;
    // Both lists go back to the starter first, and then the list of the tab under test is
    // replaced. In the other order the case's own list would be lost.
    core::Modules::listHeroUnlock = core::Modules::listSkisUnlock = {"001"};
    (c.boards ? core::Modules::listSkisUnlock : core::Modules::listHeroUnlock) = c.owned;
    core::Modules::codeHeroUse = core::Modules::codeSkisUse = "001";
    core::Modules::SaveListHeroUnlock();  // the profile holds what the case starts with
    core::Modules::SaveListSkisUnlock();
    core::Modules::SaveBodyHero();
    core::Modules::SaveSkisHero();
    core::Modules::SaveCoin();
    // A successful press leaves the status at over. Without this reset the next case would start
    // with that value, and a refused press would look like a change.
    core::Modules::statusGame = core::StatusGame::menu;
    Open();
    if (c.boards) {
      hero->ButtonBuySkisClick(true);
      Steps(4);
      // Tapping the entry only puts it on show and updates the button; the purchase or choice
      // happens with the press further down.
      hero->ButtonSkisClick(c.id);
    } else {
      hero->ButtonHeroClick(c.id);
    }
    platform::ui::Text* value = c.boards ? hero->textValueSkis : hero->textValueHero;
    EXPECT_EQ(value->GetText(), label(c.before)) << c.what;
    c.boards ? hero->ButtonCoinSkisClick() : hero->ButtonCoinHeroClick();
    EXPECT_EQ(core::Modules::totalCoin, c.coinsAfter) << c.what;
    EXPECT_EQ(c.boards ? core::Modules::listSkisUnlock : core::Modules::listHeroUnlock, c.ownedAfter) << c.what;
    EXPECT_EQ(value->GetText(), label(c.after)) << c.what;
    const std::string& inUse = c.boards ? core::Modules::codeSkisUse : core::Modules::codeHeroUse;
    EXPECT_EQ(inUse == c.id, c.chosen) << c.what;
    EXPECT_EQ(core::Modules::statusGame == core::StatusGame::over, c.chosen) << c.what << ": a change makes the menu rebuild";
    if (!c.chosen) {
      EXPECT_EQ(value->GetColor(), kRed) << c.what;
      // 51 steps of 0.02 s make 1.02 s. Exactly 50 would land on the edge of the second, where
      // rounding decides whether the refusal has ended.
      Steps(51);  // the red second
      EXPECT_EQ(value->GetText(), label(c.before)) << c.what << ": the button shows the price again";
      EXPECT_EQ(value->GetColor(), kWhite) << c.what;
      // A refused press has nothing new to look for in the store, so the restart checks below are
      // for successful cases.
      continue;
    }
    // What was saved is what a new start of the game finds.
    const std::string coinsText = std::to_string(c.coinsAfter);
    EXPECT_EQ(hero->textCoin->GetText(), coinsText) << c.what;
    StartGame();
    EXPECT_EQ(core::Modules::totalCoin, c.coinsAfter) << c.what;
    EXPECT_EQ(c.boards ? core::Modules::listSkisUnlock : core::Modules::listHeroUnlock, c.ownedAfter) << c.what;
    EXPECT_EQ(c.boards ? core::Modules::codeSkisUse : core::Modules::codeHeroUse, c.id) << c.what;
    // Pins the stored form: ids joined by semicolons with none at the end, so owning "001" and
    // "003" is kept as "001;003".
    EXPECT_EQ(store->GetString(c.boards ? "SaveSkisUnlock" : "SaveHeroUnlock"),
              c.ownedAfter.size() == 2 ? "001;" + c.ownedAfter[1] : "001")
        << c.what;
  }
}

TEST_F(CharacterPageTest, APressDuringTheRedSecondIsIgnored) {
  core::Modules::totalCoin = 9999;
  Open();
  hero->ButtonHeroClick("002");
  hero->ButtonCoinHeroClick();
  // The rest of the test means nothing unless the refusal is showing, so it stops here if it is
  // not.
  ASSERT_TRUE(hero->showErrorHero);
  core::Modules::totalCoin = 20000;  // a reward arrives meanwhile; the refusal still stands for its second
  // 25 steps are half a second, well inside the refusal. The 26 further down bring the total to
  // 51, or 1.02 s, which is just past it.
  Steps(25);
  hero->ButtonCoinHeroClick();
  EXPECT_EQ(core::Modules::totalCoin, 20000) << "nothing charged";
  EXPECT_EQ(core::Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(hero->textValueHero->GetText(), English(meta::AllLanguages::heroNotEnough)) << "nothing new shown";
  Steps(26);
  EXPECT_FALSE(hero->showErrorHero);
  EXPECT_EQ(hero->textValueHero->GetText(), "10000");
  // The same press that was ignored now goes through: 20000 coins less the price of 10000 leave
  // 10000.
  hero->ButtonCoinHeroClick();
  EXPECT_EQ(core::Modules::totalCoin, 10000) << "once the second is over the press buys";
  EXPECT_EQ(core::Modules::codeHeroUse, "002");
}

TEST_F(CharacterPageTest, PricesThatAreNotAWholeNumberAboveZeroAreRefused) {
  struct Case {
    const char* what;
    double cost;
  };
  const Case cases[] = {{"free", 0}, {"negative", -500}, {"a fraction", 99.5}, {"not a number", std::nan("")},
                        {"past every whole number", 1e30}};
  // A fourth board whose price each case rewrites. It is the last in the catalogue, so back()
  // finds it, and the list needs five steps instead of four: four rows and the one that ends the
  // list.
  AddBoard("009", 0, 0);
  for (const Case& c : cases) {
    core::Modules::totalCoin = 100000;
    // The cost passes through a float on its way to the page. NaN stays NaN, 99.5 is exact, and
    // 1e30 still fits a float although no int can hold it.
    core::Modules::listSkisUse.back()->GetComponent<meta::SkisController>()->costSkis = static_cast<float>(c.cost);
    EXPECT_FALSE(PageConstructHero::Price(c.cost).has_value()) << c.what;
    Open();
    hero->ButtonBuySkisClick(false);
    Steps(5);
    hero->ButtonSkisClick("009");
    hero->ButtonCoinSkisClick();
    // A price of 0 does not give the board away: the coins, the owned list and the board in use
    // all stay as they were. The error flag stays off too, so this refusal differs from the one
    // for too few coins.
    EXPECT_EQ(core::Modules::totalCoin, 100000) << c.what;
    EXPECT_EQ(core::Modules::listSkisUnlock, std::vector<std::string>{"001"}) << c.what;
    EXPECT_EQ(core::Modules::codeSkisUse, "001") << c.what;
    EXPECT_FALSE(hero->showErrorSkis) << c.what;
  }
  EXPECT_EQ(PageConstructHero::Price(10000), 10000);
  EXPECT_EQ(PageConstructHero::PriceText(10000), "10000");
  // The text of a price is less strict than the price itself. A fraction is written out as it is,
  // although Price gives no value for one such as 99.5.
  EXPECT_EQ(PageConstructHero::PriceText(2500.5), "2500.5");
}

TEST_F(CharacterPageTest, ListsGrowOneRowPerPhysicsStepLightTheChosenRowAndScrollToIt) {
  core::Modules::listHeroUnlock = {"001", "005"};
  core::Modules::codeHeroUse = "005";
  // Calls CallStart directly instead of Open, because the checks look at the list between the
  // steps that Open would run in one go.
  hero->CallStart();
  EXPECT_TRUE(Rows(hero->contentHero).empty()) << "no row before the first step";
  for (size_t n = 1; n <= 3; ++n) {
    Frame();
    EXPECT_EQ(Rows(hero->contentHero).size(), n);
    // The loading flag is still set after the third row; it takes a fourth step, which adds no
    // row, to clear it.
    EXPECT_TRUE(hero->mesLoadListHero);
  }
  Frame();
  EXPECT_FALSE(hero->mesLoadListHero);
  const auto rows = Rows(hero->contentHero);
  ASSERT_EQ(rows.size(), 3u);
  const char* ids[] = {"001", "002", "005"};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->codeObject, ids[i]);
    EXPECT_EQ(rows[i]->IsFront(), i == 2) << ids[i];
    EXPECT_NE(rows[i]->GetObject().Child(1)->GetComponentInChildren<runner::HeroController>(true), nullptr)
        << ids[i] << ": the row shows the character";
  }
  EXPECT_EQ(hero->indexChooseHero, 2);
  // Index 2 picks the third entry of valueScrollHero, -100. The list moves sideways, so the value
  // lands in x.
  EXPECT_FLOAT_EQ(hero->contentHero->GetComponent<platform::ui::RectTransform>()->AnchoredPosition().x, -100);
  EXPECT_EQ(PreviewModel(), "Hero005");

  // Tapping a row shows its character and puts the other rows back.
  rows[1]->ButtonClick("ButtonHeroClick");
  EXPECT_EQ(hero->codeHeroChoose, "002");
  EXPECT_EQ(PreviewModel(), "Hero002");
  EXPECT_EQ(hero->textNoteHero->GetText(), English(meta::AllLanguages::heroInfoHero[1]));
  EXPECT_FALSE(rows[0]->IsFront());
  EXPECT_TRUE(rows[1]->IsFront());
  EXPECT_FALSE(rows[2]->IsFront());

  // The boards tab: the previewed character rides the chosen board, the board thumbnails spin when lit.
  hero->ButtonBuySkisClick(true);
  Steps(4);
  const auto boards = Rows(hero->contentSkis);
  ASSERT_EQ(boards.size(), 3u);
  EXPECT_TRUE(boards[0]->IsFront());
  // AddBoard puts no RotateZModels on a board, so the one found here comes from building the row.
  // The assertion after it guards the pointer, which is used again once another row is lit.
  auto* spin = boards[0]->GetObject().Child(1)->GetComponentInChildren<scenery::RotateZModels>(true);
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(spin->startStatus);
  boards[2]->ButtonClick("ButtonSkisClick");
  EXPECT_FALSE(spin->startStatus) << "the row put back stops spinning";
  EXPECT_EQ(PreviewModel(), "Hero002") << "the character looked at stays on show";
  platform::engine::Object* worn = hero->heroChooseShow->FindDescendant("Skis");
  ASSERT_NE(worn, nullptr) << "the board is under the character's feet";
  // Compares pointers: mySkis refers to the catalogue's own object for "003", not to an object
  // that merely looks like it.
  EXPECT_EQ(hero->heroChooseShow->GetComponent<runner::HeroController>()->mySkis, core::Modules::listSkisUse[2]);
  EXPECT_EQ(hero->textValueSkis->GetText(), "7000");
}

TEST_F(CharacterPageTest, IndexesOutsideTheScenesListsShowNothingAndPlayNothing) {
  // One position for three rows. The chosen "005" has index 2, outside the list, so the content is
  // expected to stay at x = 0.
  hero->valueScrollHero = {0};                  // no scroll position for the third row
  hero->audioHero = {"NoSuchVoice"};            // a voice for the first character only, and it is missing
  core::Modules::listHeroUse[1]->GetComponent<runner::HeroController>()->noteHero = 99;  // no such description
  core::Modules::codeHeroUse = "005";
  core::Modules::listHeroUnlock = {"001", "005"};
  Open();
  EXPECT_FLOAT_EQ(hero->contentHero->GetComponent<platform::ui::RectTransform>()->AnchoredPosition().x, 0) << "no scroll";
  hero->ButtonHeroClick("002");
  EXPECT_EQ(hero->textNoteHero->GetText(), "");
  EXPECT_EQ(PreviewModel(), "Hero002");
  // The voice list has a single entry, so -1 and 7 fall on either side of it. There is nothing to
  // compare afterwards; the calls just have to return.
  hero->PlayAudioHero(-1);
  hero->PlayAudioHero(7);
  hero->ButtonHeroClick("404");  // an id no entry carries
  EXPECT_EQ(hero->codeHeroChoose, "002");
  EXPECT_EQ(PreviewModel(), "Hero002") << "the preview stays";
}

// The owned lists as the store holds them, read by a new start and written back by the next save.
TEST_F(CharacterPageTest, OwnedListsLoadEveryPieceWithTheStarterAndSaveThemBack) {
  // A stored value, the list it loads as, and the text the next save writes. nullptr and "" are
  // separate cases because a missing key and an empty value take different routes to the same
  // starter list.
  struct Case {
    const char* what;
    const char* stored;  // nullptr: never stored
    std::vector<std::string> loaded;
    const char* saved;
  };
  // "x7;;002" splits into "x7", an empty piece and "002". The starter is missing, so it goes in
  // front, and saving gives "001;x7;;002" with the empty piece kept. "005;001" already holds the
  // starter, so its order is left alone. A wholly empty value gives the starter with no empty
  // piece beside it.
  const Case cases[] = {
      {"three ids", "001;002;005", {"001", "002", "005"}, "001;002;005"},
      {"never stored", nullptr, {"001"}, "001"},
      {"an empty value", "", {"001"}, "001"},
      {"ids the catalogue does not know, kept", "x7;;002", {"001", "x7", "", "002"}, "001;x7;;002"},
      {"the starter elsewhere in the list", "005;001", {"005", "001"}, "005;001"},
  };
  for (const Case& c : cases) {
    for (const char* key : {"SaveHeroUnlock", "SaveSkisUnlock"}) {
      if (c.stored) {
        core::SaveLoadData::SaveData(key, c.stored, true);
      } else {
        // The key has to be deleted and not just skipped, since the case before has stored a value
        // under it.
        core::SaveLoadData::DeleteVar(key);
      }
    }
    store->Flush();
    StartGame();
    EXPECT_EQ(core::Modules::listHeroUnlock, c.loaded) << c.what;
    EXPECT_EQ(core::Modules::listSkisUnlock, c.loaded) << c.what;
    // Saves what was loaded without touching it, so a difference between the stored and the saved
    // text comes from loading and joining alone.
    core::Modules::SaveListHeroUnlock();
    core::Modules::SaveListSkisUnlock();
    EXPECT_EQ(core::SaveLoadData::LoadData("SaveHeroUnlock", true), c.saved) << c.what;
    EXPECT_EQ(core::SaveLoadData::LoadData("SaveSkisUnlock", true), c.saved) << c.what;
  }
}

TEST_F(CharacterPageTest, AChosenIdTheCatalogueDoesNotKnowShowsTheFirstCharacterAndIsKeptUntilAChoice) {
  core::SaveLoadData::SaveData("SaveBodyHero", "zzz", true);
  core::SaveLoadData::SaveData("SaveSkisHero", "", true);
  store->Flush();
  StartGame();
  EXPECT_EQ(core::Modules::codeHeroUse, "zzz");
  EXPECT_EQ(core::Modules::codeSkisUse, "001") << "an empty value loads as the starter";
  // The id in use matches no row, so the page falls back to the first entry for display.
  // codeHeroUse itself is not corrected, which is why the button offers "001" as unlocked instead
  // of selected.
  Open();
  EXPECT_EQ(hero->codeHeroChoose, "001");
  EXPECT_EQ(PreviewModel(), "Hero001");
  EXPECT_EQ(hero->textValueHero->GetText(), English(meta::AllLanguages::heroUnlocked)) << "owned, not the one saved";
  EXPECT_EQ(core::SaveLoadData::LoadData("SaveBodyHero", true), "zzz") << "nothing written by looking";
  // Choosing the entry on show is what replaces the unknown id: "001" is owned, so the press puts
  // it in use and saves it.
  hero->ButtonCoinHeroClick();
  EXPECT_EQ(hero->textValueHero->GetText(), English(meta::AllLanguages::heroSelected));
  EXPECT_EQ(core::SaveLoadData::LoadData("SaveBodyHero", true), "001");
}

}  // namespace
}  // namespace online::test
