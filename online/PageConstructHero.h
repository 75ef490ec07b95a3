#pragma once
// The characters and boards page, opened from the menu's HERO button: two tabs, each a scrolling row
// of thumbnails built from the catalogue (one row per physics step), a large preview on the page's
// stage (a character in its menu pose, or the character being looked at riding the board), the
// description, and the price/status button that buys the entry or chooses it for the runs.
// Prices and ids are the catalogue's (`costHero`, `costSkis`), never read back from a label; a price
// that is not a whole number above 0 is refused. Buying or choosing puts the game state to `over`,
// so the way back to the menu prepares a fresh run with the new character or board.

#include "platform/data/Json.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace online {
class HeroShowcase;

class PageConstructHero : public platform::engine::Behaviour<PageConstructHero> {
 public:
  static constexpr const char* kClassName = "PageConstructHero";
  static void Register(platform::engine::ClassBuilder<PageConstructHero>& b);

  void Awake() override;       // the page appears in the state dump as "heroPage"
  void OnDestroy() override;
  void Update() override;      // the back key
  void FixedUpdate() override; // the lists' rows, one per physics step

  void CallStart();            // opens the page on the characters tab
  void ChangeAllLanguage();
  void ButtonBuyHeroClick(bool playAudio);  // the characters tab
  void ButtonBuySkisClick(bool playAudio);  // the boards tab
  void LoadListHero();         // empties the list; its rows follow one per physics step
  void LoadListSkis();
  void LoadHeroChoose();       // the preview, description and button of `codeHeroChoose`
  void LoadSkisChoose();
  void ButtonHeroClick(std::string codeHero);  // a row was tapped
  void ButtonSkisClick(std::string codeSkis);
  void ResetButtonListHero(std::string codeActive);  // every other row shown normal
  void ResetButtonListSkis(std::string codeActive);
  void ButtonCoinHeroClick();  // the price/status button: buys, or chooses an owned entry
  void ButtonCoinSkisClick();
  void ShowMessageErrorHero(std::string textError);  // in red for a second; presses wait meanwhile
  void ShowMessageErrorSkis(std::string textError);
  void ResetValueOriginHero();
  void ResetValueOriginSkis();
  void PlayAudioHero(int index);  // the voice of catalogue entry `index`; nothing when it has none
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();

  // A catalogue entry as the page uses it: the template, its id, description and price.
  struct Entry {
    platform::engine::Object* model = nullptr;
    std::string id;
    int note = 0;
    double cost = 0;             // as the catalogue holds it
    platform::engine::Object* iconSale = nullptr;
  };
  static std::optional<Entry> HeroEntry(const platform::engine::Object* model);
  static std::optional<Entry> SkisEntry(const platform::engine::Object* model);
  static std::optional<int> Price(double cost);  // a whole number above 0, or nothing
  static std::string PriceText(double cost);     // the shortest decimal text (10000 shows as 10000)

  platform::ui::Text *textKey = nullptr, *textCoin = nullptr, *textHighScore = nullptr;
  platform::ui::Text* textTitleHighScore = nullptr;  // the caption beside the best score
  platform::engine::Object *panelBuyHero = nullptr, *panelBuySkis = nullptr;
  platform::engine::Object *tabHero = nullptr, *tabSkis = nullptr;  // the tab buttons: the one of the panel on show is lit
  platform::engine::Color colorTabOn{0.2f, 0.45f, 0.85f, 1}, colorTabOff{0.13f, 0.22f, 0.4f, 1};
  platform::ui::Text *textValueHero = nullptr, *textValueSkis = nullptr;  // the price/status buttons' labels
  platform::ui::Text *textNoteHero = nullptr, *textNoteSkis = nullptr;    // the descriptions
  platform::engine::Object *contentHero = nullptr, *contentSkis = nullptr;    // the lists' contents
  platform::engine::Object *itemTempHero = nullptr, *itemTempSkis = nullptr;  // row templates
  platform::engine::Vector3 pointShowHero{0, 0, 0}, pointShowSkis{0, 0, 0};   // previews, on the page's stage
  platform::engine::Vector3 pointShowThumHero{0, 0, 0}, pointShowThumSkis{0, 0, 0};  // thumbnails, on each row's stage
  float scaleShowHero = 1, scaleShowSkis = 1, scaleShowThumHero = 1, scaleShowThumSkis = 1;
  platform::engine::Color colorError{1, 0.2f, 0.2f, 1};
  std::vector<float> valueScrollHero, valueScrollSkis;  // the list's horizontal position for each row index
  std::vector<std::string> audioHero;                   // one voice clip name per character
  platform::ui::Image *iconHeroSale = nullptr, *iconSkisSale = nullptr;
  platform::engine::Color colorOriginButBuyHero = platform::engine::Color::White(), colorOriginButBuySkis = platform::engine::Color::White();
  std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000";
  platform::engine::Object* heroChooseShow = nullptr;   // the preview
  HeroShowcase* stageShow = nullptr;          // the stage the preview stands on
  std::string codeHeroChoose = "001", codeSkisChoose = "001";
  int indexChooseHero = 0, runLoadListHero = 0, indexChooseSkis = 0, runLoadListSkis = 0;
  bool mesLoadListHero = false, mesLoadListSkis = false;
  bool showErrorHero = false, showErrorSkis = false;
  platform::ui::Text *textCharactersA = nullptr, *textCharactersB = nullptr, *textHoverboardA = nullptr,
               *textHoverboardB = nullptr, *textPlay = nullptr;

 private:
  // One tab's fields and the record's fields it changes, so that both tabs share one code path.
  struct Side {
    bool hero = true;
    const std::vector<platform::engine::Object*>& catalogue;
    std::vector<std::string>& unlock;  // the owned ids
    std::string& codeUse;              // the id in use in runs
    void (*saveUnlock)();
    void (*saveUse)();
    const std::vector<std::vector<std::string>>& notes;  // the description lists
    platform::ui::Text* textValue;
    platform::ui::Text* textNote;
    platform::engine::Object* content;
    platform::engine::Object* itemTemp;
    platform::engine::Vector3 pointThum;
    float scaleThum;
    const std::vector<float>& valueScroll;
    platform::ui::Image* iconSale;
    platform::engine::Color& colorOrigin;
    std::string& valueOrigin;
    std::string& codeChoose;
    int& indexChoose;
    bool& mesLoad;
    int& runLoad;
    bool& showError;
    void (PageConstructHero::*resetOrigin)();
  };
  Side Heroes();
  static std::optional<Entry> Find(const Side& side, const std::string& id, int* index = nullptr);  // by id
  Side Boards();
  void LoadList(const Side& side);
  void MakeRow(const Side& side);
  void ButtonRowClick(const Side& side, const std::string& code);
  void ShowTab(bool heroes, bool playAudio);  // the panel, its lit tab, its list and its preview
  void ButtonCoinClick(const Side& side);
  void ShowMessageError(const Side& side, const std::string& textError);
  void ResetValueOrigin(const Side& side);
  void ResetButtonList(const Side& side, const std::string& codeActive);
  void ShowStatus(const Side& side, const Entry& entry);
  void ShowSale(platform::ui::Image* icon, const Entry& entry);
  bool Showing() const;
  void BackToMenu(bool play);
  platform::data::Json Report() const;
};
}  // namespace online
