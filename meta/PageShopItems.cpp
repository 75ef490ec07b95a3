/*
 * Drives the shop page: it writes the labels in the current language, switches between two panels
 * and passes the player on to the menu or the achievement page. CallStart is the entry point and
 * brings everything up to date, from texts and panel to totals and upgrade rows. Coins, keys and
 * stocks are read from core::Modules and never changed here, so whoever changes them has to call
 * the update methods for the labels to follow. The rows look after their own contents and are only
 * told to reload. A report of the page's state is registered for as long as the object lives.
 */
#include "meta/PageShopItems.h"

#include "core/Modules.h"
#include "core/StatusGame.h"
#include "meta/ADSController.h"
#include "meta/AllLanguages.h"
#include "meta/BuyItemController.h"
#include "meta/ButtonBuyItem.h"
#include "meta/LanguageText.h"
#include "meta/UpgradesController.h"
#include "runner/EffectUpScore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/StateReport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <utility>

namespace meta {
namespace {

using Member = platform::ui::Text* PageShopItems::*;

// Every label of the page by its field name, in the order the labels are written.
constexpr std::pair<const char*, Member> kLabels[] = {
    {"textBuyItemA", &PageShopItems::textBuyItemA},
    {"textBuyItemB", &PageShopItems::textBuyItemB},
    {"textUpgradeA", &PageShopItems::textUpgradeA},
    {"textUpgradeB", &PageShopItems::textUpgradeB},
    {"textBuyCoins", &PageShopItems::textBuyCoins},
    {"textBuyKeys", &PageShopItems::textBuyKeys},
    {"textSingleUse", &PageShopItems::textSingleUse},
    {"textPlay", &PageShopItems::textPlay},
    {"textHoverboard", &PageShopItems::textHoverboard},
    {"textHoverboardNote", &PageShopItems::textHoverboardNote},
    {"textChestBox", &PageShopItems::textChestBox},
    {"textChestBoxNote", &PageShopItems::textChestBoxNote},
    {"textHeadStart", &PageShopItems::textHeadStart},
    {"textHeadStartNote", &PageShopItems::textHeadStartNote},
    {"textScoreBooster", &PageShopItems::textScoreBooster},
    {"textScoreBoosterNote", &PageShopItems::textScoreBoosterNote},
    {"textJetpack", &PageShopItems::textJetpack},
    {"textJetpackNote", &PageShopItems::textJetpackNote},
    {"textSuperSneaker", &PageShopItems::textSuperSneaker},
    {"textSuperSneakerNote", &PageShopItems::textSuperSneakerNote},
    {"textMagnet", &PageShopItems::textMagnet},
    {"textMagnetNote", &PageShopItems::textMagnetNote},
    {"textMultiplier", &PageShopItems::textMultiplier},
    {"textMultiplierNote", &PageShopItems::textMultiplierNote},
    {"textHoverbike", &PageShopItems::textHoverbike},
    {"textHoverbikeNote", &PageShopItems::textHoverbikeNote},
    {"textHoverboardU", &PageShopItems::textHoverboardU},
    {"textHoverboardUNote", &PageShopItems::textHoverboardUNote},
};

// The upgrade rows: their label, their note and the label list, by upgrade code.
struct UpgradeLabels {
  // Pointers to members rather than to labels, so one constant table can serve any instance of the
  // page.
  Member label, note;
  const AllLanguages::TextList* list;
};
// ChangeAllLanguage writes the upgrade labels and notes from this table alone. A new upgrade needs
// a row here for its texts as well as entries in kLabels, through which the two members are bound.
const UpgradeLabels kUpgradeLabels[] = {
    {&PageShopItems::textJetpack, &PageShopItems::textJetpackNote, &AllLanguages::shopJetpack},
    {&PageShopItems::textSuperSneaker, &PageShopItems::textSuperSneakerNote, &AllLanguages::shopSneaker},
    {&PageShopItems::textMagnet, &PageShopItems::textMagnetNote, &AllLanguages::shopCoinMagnet},
    {&PageShopItems::textMultiplier, &PageShopItems::textMultiplierNote, &AllLanguages::shop2xMultiplier},
    {&PageShopItems::textHoverbike, &PageShopItems::textHoverbikeNote, &AllLanguages::shopHoverbike},
    {&PageShopItems::textHoverboardU, &PageShopItems::textHoverboardUNote, &AllLanguages::shopHoverboard},
};

void SetActive(platform::engine::Object* o, bool active) {
  if (o) o->SetActive(active);
}

// Gives an empty string for a label that is missing or hidden, so the report tells what is on
// screen apart from what is merely set.
std::string Shown(const platform::ui::Text* t) { return t && t->GetObject().ActiveInHierarchy() ? t->GetText() : ""; }

}  // namespace

void PageShopItems::Register(platform::engine::ClassBuilder<PageShopItems>& b) {
  b.Method("CallStart", &PageShopItems::CallStart);
  b.Method("ChangeAllLanguage", &PageShopItems::ChangeAllLanguage);
  b.Method("UpdateCoins", &PageShopItems::UpdateCoins);
  b.Method("UpdateKeys", &PageShopItems::UpdateKeys);
  b.Method("UpdateTotalCoinKey", &PageShopItems::UpdateTotalCoinKey);
  b.Method("ButtonBuyItemClick", &PageShopItems::ButtonBuyItemClick);
  b.Method("ButtonUpgradesClick", &PageShopItems::ButtonUpgradesClick);
  b.Method("ButtonPlayClick", &PageShopItems::ButtonPlayClick);
  b.Method("ButtonGoHomeClick", &PageShopItems::ButtonGoHomeClick);
  b.Method("ButtonRankClick", &PageShopItems::ButtonRankClick);
  b.Ref("textKey", &PageShopItems::textKey);
  b.Ref("textCoin", &PageShopItems::textCoin);
  b.Ref("textHighScore", &PageShopItems::textHighScore);
  b.Ref("panelBuyItem", &PageShopItems::panelBuyItem);
  b.Ref("panelUpgrades", &PageShopItems::panelUpgrades);
  b.Ref("textTitleHighScore", &PageShopItems::textTitleHighScore);
  b.Ref("tabBuyItem", &PageShopItems::tabBuyItem);
  b.Ref("tabUpgrades", &PageShopItems::tabUpgrades);
  b.Field("colorTabOn", &PageShopItems::colorTabOn);
  b.Field("colorTabOff", &PageShopItems::colorTabOff);
  // Binds every label listed in kLabels, so a label added there needs no line of its own here. The
  // ones bound singly above are not in that table.
  for (const auto& [name, member] : kLabels) b.Ref(name, member);
  b.RefList("textBuy", &PageShopItems::textBuy);
  b.RefList("listSingleItems", &PageShopItems::listSingleItems);
}

void PageShopItems::Awake() {
  platform::engine::StateReport::SetSection("shop", [this] { return Report(); });
}

// The registered callback holds a pointer to this object and must not outlive it.
void PageShopItems::OnDestroy() { platform::engine::StateReport::RemoveSection("shop"); }

// The page's container decides when there is one; without it the object's own state in the
// hierarchy is used.
bool PageShopItems::Showing() const {
  return core::Modules::containShopItem ? core::Modules::containShopItem->ActiveInHierarchy() : GetObject().ActiveInHierarchy();
}

void PageShopItems::Update() {
  // The check on Showing keeps the key from sending the player to the menu, with a click sound,
  // while the shop is not on screen.
  if (Showing() && platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape)) ButtonGoHomeClick();
}

void PageShopItems::CallStart() {
  ChangeAllLanguage();
  // Keeps the panel that was last chosen: Upgrades stays if its own active flag is set, and in
  // every other case, a missing panel included, "Buy item" is shown. ActiveSelf is asked because
  // it does not depend on whether the page around the panel is visible.
  ShowPanel(!panelUpgrades || !panelUpgrades->ActiveSelf());
  UpdateCoins();
  UpdateKeys();
  std::vector<UpgradesController*> rows;
  // The true asks for inactive children too; the upgrade rows would otherwise be missed whenever
  // the other panel is on show.
  if (panelUpgrades) panelUpgrades->GetComponentsInChildren(rows, true);
  for (UpgradesController* row : rows) row->LoadDataNow();
  // Unlike coins and keys, the score is not written directly but handed to the counting effect.
  runner::EffectUpScore::CountUp(textHighScore, core::Modules::totalScore);
}

// Rewrites all fixed texts from the language lists and then has the single-use rows reload
// themselves. It can be called on its own after a change of language, since it touches neither the
// panels nor the totals.
void PageShopItems::ChangeAllLanguage() {
  // The flag picks between two fonts: labels and buttons pass true, the longer notes pass false.
  const auto set = [](platform::ui::Text* t, const AllLanguages::TextList& list, bool fontA) { LanguageText::Set(t, list, fontA); };
  set(textBuyItemA, AllLanguages::shopBuyItem, true);
  set(textBuyItemB, AllLanguages::shopBuyItem, true);
  set(textUpgradeA, AllLanguages::shopUpgrades, true);
  set(textUpgradeB, AllLanguages::shopUpgrades, true);
  set(textBuyCoins, AllLanguages::shopBuyCoin, true);
  set(textBuyKeys, AllLanguages::shopBuyKey, true);
  set(textSingleUse, AllLanguages::shopSingleUse, true);
  set(textPlay, AllLanguages::menuPlay, true);
  set(textTitleHighScore, AllLanguages::playHighScore, true);
  // All buy buttons share one text, so they are kept as a list and not as named members.
  for (platform::ui::Text* t : textBuy) set(t, AllLanguages::shopButtonBuy, true);
  set(textHoverboard, AllLanguages::shopHoverboard, true);
  set(textHoverboardNote, AllLanguages::shopDetailHoverboard, false);
  set(textChestBox, AllLanguages::shopChestBox, true);
  set(textChestBoxNote, AllLanguages::shopDetailChestbox, false);
  set(textHeadStart, AllLanguages::shopHeadStart, true);
  set(textHeadStartNote, AllLanguages::shopDetailHeadstart, false);
  set(textScoreBooster, AllLanguages::shopScoreBooster, true);
  set(textScoreBoosterNote, AllLanguages::shopDetailScoreBooster, false);
  // Read once, so that the text and the font of each note below are picked for the same language.
  const int language = core::Modules::indexLanguage;
  for (const UpgradeLabels& row : kUpgradeLabels) {
    set(this->*row.label, *row.list, true);
    // An upgrade note is put together from a sentence shared by all upgrades, a space and the
    // upgrade's own name. No single list holds that text, so it is set directly and the font has
    // to be set in a separate step.
    if (platform::ui::Text* note = this->*row.note) {
      note->SetText(AllLanguages::Pick(AllLanguages::shopDetailUpgrades, language) + " " +
                    AllLanguages::Pick(*row.list, language));
      LanguageText::SetFont(note, false, language);
    }
  }
  for (platform::engine::Object* item : listSingleItems) {
    // Empty list entries and items without a controller are skipped; inactive rows are searched as
    // well, because their panel may be hidden at this moment.
    if (auto* row = item ? item->GetComponentInChildren<BuyItemController>(true) : nullptr) row->LoadDataNow();
  }
}

// Only displays the total, so it has to be called after core::Modules::totalCoin has changed.
void PageShopItems::UpdateCoins() {
  if (textCoin) textCoin->SetText(std::to_string(core::Modules::totalCoin));
}

void PageShopItems::UpdateKeys() {
  if (textKey) textKey->SetText(std::to_string(core::Modules::totalKey));
}

void PageShopItems::UpdateTotalCoinKey() {
  UpdateCoins();
  UpdateKeys();
}

void PageShopItems::ButtonBuyItemClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  ShowPanel(true);
}

void PageShopItems::ButtonUpgradesClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  ShowPanel(false);
}

// Both panels and both tabs are derived from the one flag, so exactly one side is chosen.
// CallStart later reads the choice back from the active flag of the upgrades panel, which makes
// that flag the page's only memory of it.
void PageShopItems::ShowPanel(bool buyItem) {
  SetActive(panelBuyItem, buyItem);
  SetActive(panelUpgrades, !buyItem);
  // Pairs each tab with its lit state: for buyItem true, tabBuyItem gets colorTabOn and
  // tabUpgrades gets colorTabOff. A missing tab, or one without an Image, is passed over.
  for (auto [tab, lit] : {std::pair{tabBuyItem, buyItem}, std::pair{tabUpgrades, !buyItem}}) {
    if (auto* image = tab ? tab->GetComponent<platform::ui::Image>() : nullptr) image->SetColor(lit ? colorTabOn : colorTabOff);
  }
}

void PageShopItems::ButtonPlayClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioTapPlay, false);
  // Play and Home take the same way out; the flag alone tells the menu whether a run is wanted.
  BackToMenu(true);
}

void PageShopItems::ButtonGoHomeClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  BackToMenu(false);
}

void PageShopItems::BackToMenu(bool play) { core::Modules::BackToMenu(core::Modules::containShopItem, play); }

void PageShopItems::ButtonRankClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // Cleared before the page is opened, so that the flag is already false for whatever runs on
  // opening.
  core::Modules::showScorePlay = false;
  // The shop is hidden first, so the two pages are not active together.
  SetActive(core::Modules::containShopItem, false);
  core::Modules::OpenPage(core::Modules::containAchievement);
}

// Collects the state of the page without changing it. Rows of both panels are listed whichever is
// on show, since inactive children are included.
platform::data::Json PageShopItems::Report() const {
  platform::data::Json upgrades = platform::data::Json::array();
  std::vector<UpgradesController*> rows;
  if (panelUpgrades) panelUpgrades->GetComponentsInChildren(rows, true);
  for (const UpgradesController* row : rows) {
    // LevelOf can return null, in which case the level is reported as 0.
    const int* level = UpgradesController::LevelOf(row->codeItem);
    upgrades.push_back({{"code", row->codeItem},
                        {"level", level ? *level : 0},
                        {"price", row->price},
                        {"cost", row->textCost ? row->textCost->GetText() : ""},
                        {"fill", row->progressBox ? row->progressBox->FillAmount() : 0.0f},
                        {"note", row->textNote ? row->textNote->GetText() : ""}});
  }
  platform::data::Json items = platform::data::Json::array();
  std::vector<ButtonBuyItem*> buttons;
  if (panelBuyItem) panelBuyItem->GetComponentsInChildren(buttons, true);
  for (const ButtonBuyItem* button : buttons) {
    // The price is the row's number and the cost is the text on its label, so a label that has
    // fallen behind shows up as a difference between the two.
    items.push_back({{"code", button->codeItem},
                     {"price", button->price},
                     {"cost", button->textCost ? button->textCost->GetText() : ""},
                     {"note", button->textNote ? button->textNote->GetText() : ""}});
  }
  // Totals and visible texts stand side by side: with 500 coins on a hidden page, "coins" is 500
  // while "textCoin" is empty. The panel is named by the same test that CallStart uses, so a
  // missing upgrades panel reads as "buyItem".
  return platform::data::Json{
      {"shown", Showing()},
      {"panel", panelUpgrades && panelUpgrades->ActiveSelf() ? "upgrades" : "buyItem"},
      {"coins", core::Modules::totalCoin},
      {"keys", core::Modules::totalKey},
      {"stocks", {{"hoverboards", core::Modules::totalSkis}, {"headStarts", core::Modules::totalHeadStart},
                  {"scoreBoosters", core::Modules::totalScoreBooster}}},
      {"textCoin", Shown(textCoin)},
      {"textKey", Shown(textKey)},
      {"upgrades", std::move(upgrades)},
      {"items", std::move(items)}};
}
}  // namespace meta
