#pragma once
// The shop page, opened from the menu and from the results page: the coins, keys and best score on
// top, and two panels the tabs switch between. "Buy item" sells hoverboards, head starts, score
// boosters and a chest box for coins (rows of ButtonBuyItem) and presents the coin and key packages
// (ProductButton rows, not on sale in this build); "Upgrades" holds the six upgrade rows. Play starts
// a run from the menu, Home (and the back key) goes back to it, Rank opens the results page.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

#include <vector>

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace meta {
class PageShopItems : public platform::engine::Behaviour<PageShopItems> {
 public:
  static constexpr const char* kClassName = "PageShopItems";
  static void Register(platform::engine::ClassBuilder<PageShopItems>& b);

  void Awake() override;      // the page appears in the state dump as "shop"
  void OnDestroy() override;
  void Update() override;     // the back key

  void CallStart();           // opens the page
  void ChangeAllLanguage();   // every label in the current language and its font; the rows' notes
  void UpdateCoins();
  void UpdateKeys();
  void UpdateTotalCoinKey();  // both (the menu's shop button)
  void ButtonBuyItemClick();  // the "Buy item" panel
  void ButtonUpgradesClick(); // the "Upgrades" panel
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();

  platform::ui::Text *textKey = nullptr, *textCoin = nullptr, *textHighScore = nullptr;
  platform::ui::Text* textTitleHighScore = nullptr;  // the caption beside the best score
  platform::engine::Object *panelBuyItem = nullptr, *panelUpgrades = nullptr;
  platform::engine::Object *tabBuyItem = nullptr, *tabUpgrades = nullptr;  // the tab of the panel on show is lit
  platform::engine::Color colorTabOn{0.2f, 0.45f, 0.85f, 1}, colorTabOff{0.13f, 0.22f, 0.4f, 1};
  platform::ui::Text *textBuyItemA = nullptr, *textBuyItemB = nullptr, *textUpgradeA = nullptr, *textUpgradeB = nullptr,
               *textBuyCoins = nullptr, *textBuyKeys = nullptr, *textSingleUse = nullptr, *textPlay = nullptr;
  std::vector<platform::ui::Text*> textBuy;  // the buy buttons' labels
  platform::ui::Text *textHoverboard = nullptr, *textHoverboardNote = nullptr, *textChestBox = nullptr,
               *textChestBoxNote = nullptr, *textHeadStart = nullptr, *textHeadStartNote = nullptr,
               *textScoreBooster = nullptr, *textScoreBoosterNote = nullptr;
  platform::ui::Text *textJetpack = nullptr, *textJetpackNote = nullptr, *textSuperSneaker = nullptr,
               *textSuperSneakerNote = nullptr, *textMagnet = nullptr, *textMagnetNote = nullptr,
               *textMultiplier = nullptr, *textMultiplierNote = nullptr, *textHoverbike = nullptr,
               *textHoverbikeNote = nullptr, *textHoverboardU = nullptr, *textHoverboardUNote = nullptr;
  std::vector<platform::engine::Object*> listSingleItems;  // the consumable rows (BuyItemController)

 private:
  bool Showing() const;
  void ShowPanel(bool buyItem);  // one panel on show, its tab lit
  void BackToMenu(bool play);
  platform::data::Json Report() const;
};
}  // namespace meta
