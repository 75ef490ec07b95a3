/*
 * Opens the page, switches between its two tabs, leaves it for the menu or the results page, and
 * turns catalogue models into entries with checked prices. CallStart settles which character and
 * board count as chosen before it shows a tab, because the tab's preview is loaded from that
 * choice. Both tab buttons go through ShowTab, which restarts the tab's list and then loads its
 * preview. The record and the catalogue are shared through core::Modules, while the page's own
 * choice stays in codeHeroChoose and codeSkisChoose. Between Awake and OnDestroy the state dump
 * can ask Report for a snapshot.
 */
#include "online/PageConstructHero.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "meta/SkisController.h"
#include "online/HeroShowcase.h"
#include "runner/EffectUpScore.h"
#include "runner/HeroController.h"
#include "scenery/ChangeImageClick.h"
#include "platform/base/CheckedNumber.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/StateReport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <utility>
#include <cmath>

namespace online {
namespace {

// Accepts null, so a panel or container that was not assigned is passed over.
void SetActive(platform::engine::Object* o, bool active) {
  if (o) o->SetActive(active);
}

// Gives a label's text only while the label is really on screen: a label under an inactive parent
// reads as empty, even if its own object is active.
std::string Shown(const platform::ui::Text* t) { return t && t->GetObject().ActiveInHierarchy() ? t->GetText() : ""; }

}  // namespace

// Binds members to the names the engine knows them by. Pointers to objects and components go
// through Ref, values the page holds itself through Field. The names are plain strings, so
// renaming a member in C++ leaves its string here unchanged.
void PageConstructHero::Register(platform::engine::ClassBuilder<PageConstructHero>& b) {
  b.Method("CallStart", &PageConstructHero::CallStart);
  b.Method("ChangeAllLanguage", &PageConstructHero::ChangeAllLanguage);
  b.Method("ButtonBuyHeroClick", &PageConstructHero::ButtonBuyHeroClick);
  b.Method("ButtonBuySkisClick", &PageConstructHero::ButtonBuySkisClick);
  b.Method("LoadListHero", &PageConstructHero::LoadListHero);
  b.Method("LoadListSkis", &PageConstructHero::LoadListSkis);
  b.Method("LoadHeroChoose", &PageConstructHero::LoadHeroChoose);
  b.Method("LoadSkisChoose", &PageConstructHero::LoadSkisChoose);
  b.Method("ButtonHeroClick", &PageConstructHero::ButtonHeroClick);
  b.Method("ButtonSkisClick", &PageConstructHero::ButtonSkisClick);
  b.Method("ResetButtonListHero", &PageConstructHero::ResetButtonListHero);
  b.Method("ResetButtonListSkis", &PageConstructHero::ResetButtonListSkis);
  b.Method("ButtonCoinHeroClick", &PageConstructHero::ButtonCoinHeroClick);
  b.Method("ButtonCoinSkisClick", &PageConstructHero::ButtonCoinSkisClick);
  b.Method("ShowMessageErrorHero", &PageConstructHero::ShowMessageErrorHero);
  b.Method("ShowMessageErrorSkis", &PageConstructHero::ShowMessageErrorSkis);
  b.Method("ResetValueOriginHero", &PageConstructHero::ResetValueOriginHero);
  b.Method("ResetValueOriginSkis", &PageConstructHero::ResetValueOriginSkis);
  b.Method("PlayAudioHero", &PageConstructHero::PlayAudioHero);
  b.Method("ButtonPlayClick", &PageConstructHero::ButtonPlayClick);
  b.Method("ButtonGoHomeClick", &PageConstructHero::ButtonGoHomeClick);
  b.Method("ButtonRankClick", &PageConstructHero::ButtonRankClick);
  b.Ref("textKey", &PageConstructHero::textKey);
  b.Ref("textCoin", &PageConstructHero::textCoin);
  b.Ref("textHighScore", &PageConstructHero::textHighScore);
  b.Ref("textTitleHighScore", &PageConstructHero::textTitleHighScore);
  b.Ref("panelBuyHero", &PageConstructHero::panelBuyHero);
  b.Ref("panelBuySkis", &PageConstructHero::panelBuySkis);
  b.Ref("tabHero", &PageConstructHero::tabHero);
  b.Ref("tabSkis", &PageConstructHero::tabSkis);
  b.Field("colorTabOn", &PageConstructHero::colorTabOn);
  b.Field("colorTabOff", &PageConstructHero::colorTabOff);
  b.Ref("textValueHero", &PageConstructHero::textValueHero);
  b.Ref("textValueSkis", &PageConstructHero::textValueSkis);
  b.Ref("textNoteHero", &PageConstructHero::textNoteHero);
  b.Ref("textNoteSkis", &PageConstructHero::textNoteSkis);
  b.Ref("contentHero", &PageConstructHero::contentHero);
  b.Ref("contentSkis", &PageConstructHero::contentSkis);
  b.Ref("itemTempHero", &PageConstructHero::itemTempHero);
  b.Ref("itemTempSkis", &PageConstructHero::itemTempSkis);
  b.Field("pointShowHero", &PageConstructHero::pointShowHero);
  b.Field("pointShowSkis", &PageConstructHero::pointShowSkis);
  b.Field("pointShowThumHero", &PageConstructHero::pointShowThumHero);
  b.Field("pointShowThumSkis", &PageConstructHero::pointShowThumSkis);
  b.Field("scaleShowHero", &PageConstructHero::scaleShowHero);
  b.Field("scaleShowSkis", &PageConstructHero::scaleShowSkis);
  b.Field("scaleShowThumHero", &PageConstructHero::scaleShowThumHero);
  b.Field("scaleShowThumSkis", &PageConstructHero::scaleShowThumSkis);
  b.Field("colorError", &PageConstructHero::colorError);
  b.Field("valueScrollHero", &PageConstructHero::valueScrollHero);
  b.Field("valueScrollSkis", &PageConstructHero::valueScrollSkis);
  b.Field("audioHero", &PageConstructHero::audioHero);
  b.Ref("iconHeroSale", &PageConstructHero::iconHeroSale);
  b.Ref("iconSkisSale", &PageConstructHero::iconSkisSale);
  b.Field("colorOriginButBuyHero", &PageConstructHero::colorOriginButBuyHero);
  b.Field("colorOriginButBuySkis", &PageConstructHero::colorOriginButBuySkis);
  b.Field("valueOriginButBuyHero", &PageConstructHero::valueOriginButBuyHero);
  b.Field("valueOriginButBuySkis", &PageConstructHero::valueOriginButBuySkis);
  b.Ref("heroChooseShow", &PageConstructHero::heroChooseShow);
  b.Ref("stageShow", &PageConstructHero::stageShow);
  b.Field("codeHeroChoose", &PageConstructHero::codeHeroChoose);
  b.Field("codeSkisChoose", &PageConstructHero::codeSkisChoose);
  b.Field("indexChooseHero", &PageConstructHero::indexChooseHero);
  b.Field("mesLoadListHero", &PageConstructHero::mesLoadListHero);
  b.Field("runLoadListHero", &PageConstructHero::runLoadListHero);
  b.Field("indexChooseSkis", &PageConstructHero::indexChooseSkis);
  b.Field("mesLoadListSkis", &PageConstructHero::mesLoadListSkis);
  b.Field("runLoadListSkis", &PageConstructHero::runLoadListSkis);
  b.Field("showErrorHero", &PageConstructHero::showErrorHero);
  b.Field("showErrorSkis", &PageConstructHero::showErrorSkis);
  b.Ref("textCharactersA", &PageConstructHero::textCharactersA);
  b.Ref("textCharactersB", &PageConstructHero::textCharactersB);
  b.Ref("textHoverboardA", &PageConstructHero::textHoverboardA);
  b.Ref("textHoverboardB", &PageConstructHero::textHoverboardB);
  b.Ref("textPlay", &PageConstructHero::textPlay);
}

void PageConstructHero::Awake() {
  // The callback captures this page, so it must not outlive it; OnDestroy removes the section
  // under the same name.
  platform::engine::StateReport::SetSection("heroPage", [this] { return Report(); });
}

void PageConstructHero::OnDestroy() { platform::engine::StateReport::RemoveSection("heroPage"); }

// The page's container decides when there is one, since that is the object the page hides on
// leaving; otherwise the page's own object is asked.
bool PageConstructHero::Showing() const {
  return core::Modules::containHeroConstruct ? core::Modules::containHeroConstruct->ActiveInHierarchy()
                                       : GetObject().ActiveInHierarchy();
}

void PageConstructHero::Update() {
  // The Showing test keeps the back key from acting here while another page is open. The key takes
  // the same path as the home button, sound included.
  if (Showing() && platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape)) ButtonGoHomeClick();
}

void PageConstructHero::CallStart() {
  ChangeAllLanguage();
  if (textValueHero) colorOriginButBuyHero = textValueHero->GetColor();
  if (textValueSkis) colorOriginButBuySkis = textValueSkis->GetColor();
  // A press waiting for its red second when the page was left is over now.
  CancelInvoke(&PageConstructHero::ResetValueOriginHero);
  CancelInvoke(&PageConstructHero::ResetValueOriginSkis);
  // Presses wait while an error is shown. With the delayed resets cancelled just above, the flags
  // have to be lowered here, or the buttons would go on waiting for a reset that is no longer due.
  showErrorHero = showErrorSkis = false;
  if (textKey) textKey->SetText(std::to_string(core::Modules::totalKey));
  if (textCoin) textCoin->SetText(std::to_string(core::Modules::totalCoin));
  // The runner shows the first character when the saved one is not in the catalogue; so does the page.
  codeHeroChoose = core::Modules::codeHeroUse;
  // Only the page's choice changes here; the id saved for runs is left as it is. When the model in
  // use has no HeroController there is no entry, and the saved id stands.
  if (const auto hero = HeroEntry(HeroShowcase::HeroInUse()); hero && hero->id != codeHeroChoose) {
    codeHeroChoose = hero->id;
  }
  codeSkisChoose = core::Modules::codeSkisUse;
  bool boardKnown = false;
  // Looks for the saved board id in the catalogue; models without a SkisController give no entry
  // and cannot match.
  for (const platform::engine::Object* board : core::Modules::listSkisUse) {
    const auto entry = SkisEntry(board);
    boardKnown = boardKnown || (entry && entry->id == codeSkisChoose);
  }
  // Falls back to the first board for an unknown id. With boards 001 and 002 and a saved 007, no
  // entry matches, so codeSkisChoose becomes 001. An empty catalogue leaves the saved id in place.
  if (!boardKnown && !core::Modules::listSkisUse.empty()) {
    if (const auto first = SkisEntry(core::Modules::listSkisUse.front())) codeSkisChoose = first->id;
  }
  runner::EffectUpScore::CountUp(textHighScore, core::Modules::totalScore);
  // Comes last because it loads the preview from the codes settled above. False keeps the opening
  // free of the button sound.
  ButtonBuyHeroClick(false);
}

void PageConstructHero::ChangeAllLanguage() {
  const int language = core::Modules::indexLanguage;
  meta::LanguageText::Set(textPlay, meta::AllLanguages::menuPlay, true);
  meta::LanguageText::Set(textTitleHighScore, meta::AllLanguages::playHighScore, true);
  meta::LanguageText::Set(textCharactersA, meta::AllLanguages::heroCharacters, true);
  meta::LanguageText::Set(textCharactersB, meta::AllLanguages::heroCharacters, true);
  meta::LanguageText::Set(textHoverboardA, meta::AllLanguages::heroHoverboard, true);
  meta::LanguageText::Set(textHoverboardB, meta::AllLanguages::heroHoverboard, true);
  // The descriptions and button labels get only a font here, as their words depend on the entry
  // chosen and are not fixed captions.
  meta::LanguageText::SetFont(textNoteHero, false, language);
  meta::LanguageText::SetFont(textNoteSkis, false, language);
  meta::LanguageText::SetFont(textValueHero, true, language);
  meta::LanguageText::SetFont(textValueSkis, true, language);
}

void PageConstructHero::ButtonBuyHeroClick(bool playAudio) { ShowTab(true, playAudio); }
void PageConstructHero::ButtonBuySkisClick(bool playAudio) { ShowTab(false, playAudio); }

// Exactly one panel is active afterwards, and both tab colours are set on each call, so the result
// does not depend on which tab was open before.
void PageConstructHero::ShowTab(bool heroes, bool playAudio) {
  if (playAudio) core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  SetActive(panelBuyHero, heroes);
  SetActive(panelBuySkis, !heroes);
  // Pairs each tab button with whether it is lit: for heroes = true the characters tab gets
  // colorTabOn and the boards tab colorTabOff. A tab without an Image is passed over.
  for (auto [tab, lit] : {std::pair{tabHero, heroes}, std::pair{tabSkis, !heroes}}) {
    if (auto* image = tab ? tab->GetComponent<platform::ui::Image>() : nullptr) image->SetColor(lit ? colorTabOn : colorTabOff);
  }
  if (heroes) {
    // Only empties the list and starts the refill; the rows arrive on later physics steps, so the
    // preview loaded next cannot count on them being there.
    LoadListHero();
    LoadHeroChoose();
  } else {
    LoadListSkis();
    LoadSkisChoose();
  }
}

void PageConstructHero::ButtonPlayClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioTapPlay, false);
  BackToMenu(true);
}

void PageConstructHero::ButtonGoHomeClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  BackToMenu(false);
}

// The shared way out for the play and home buttons, which differ only in their sound and in this
// flag.
void PageConstructHero::BackToMenu(bool play) { core::Modules::BackToMenu(core::Modules::containHeroConstruct, play); }

void PageConstructHero::ButtonRankClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // Cleared before the results page is opened, so the flag is already false when that page starts.
  core::Modules::showScorePlay = false;
  SetActive(core::Modules::containHeroConstruct, false);
  core::Modules::OpenPage(core::Modules::containAchievement);
}

// The model is borrowed from the catalogue, not copied or owned. The cast drops const because
// Entry holds a plain pointer while callers may look models up through const ones.
std::optional<PageConstructHero::Entry> PageConstructHero::HeroEntry(const platform::engine::Object* model) {
  const auto* hero = model ? model->GetComponent<runner::HeroController>() : nullptr;
  if (!hero) return std::nullopt;
  return Entry{const_cast<platform::engine::Object*>(model), hero->idHero, hero->noteHero, static_cast<double>(hero->costHero),
               hero->iconSale};
}

// The board counterpart of HeroEntry. Both widen the cost to double, so one Price check serves
// characters and boards alike.
std::optional<PageConstructHero::Entry> PageConstructHero::SkisEntry(const platform::engine::Object* model) {
  const auto* skis = model ? model->GetComponent<meta::SkisController>() : nullptr;
  if (!skis) return std::nullopt;
  return Entry{const_cast<platform::engine::Object*>(model), skis->idSkis, skis->noteSkis, static_cast<double>(skis->costSkis),
               skis->iconSale};
}

std::optional<int> PageConstructHero::Price(double cost) {
  // 10000 passes; 0.5 fails as below 1, and 99.5 fails because its floor is 99. Infinity equals
  // its own floor and is not below 1, so it is the finite test that stops it here.
  if (!std::isfinite(cost) || cost < 1 || cost != std::floor(cost)) return std::nullopt;
  // A whole number may still be too large for an int, such as 1e12; the checked conversion covers
  // that range.
  const auto price = platform::data::CheckedToInt<int>(cost);
  return price ? price : std::nullopt;
}

std::string PageConstructHero::PriceText(double cost) {
  char text[32];
  // Narrowing to float first gives the shortest digits that identify the float: 0.1f held as a
  // double would otherwise print as 0.10000000149011612. A failed conversion gives an empty
  // string.
  const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<float>(cost));
  return error == std::errc() ? std::string(text, end) : std::string();
}

// Reads the live objects at the moment of the dump and changes nothing.
platform::data::Json PageConstructHero::Report() const {
  const auto rows = [](const platform::engine::Object* content) {
    platform::data::Json out = platform::data::Json::array();
    if (!content) return out;
    for (size_t i = 0; i < content->ChildCount(); ++i) {
      const platform::engine::Object* row = content->Child(i);
      // A row without this component is still listed, with an empty code and no highlight, so
      // positions in the report match the children of the content.
      const auto* click = row->GetComponent<scenery::ChangeImageClick>();
      out.push_back({{"code", click ? click->codeObject : ""}, {"highlighted", click && click->IsFront()}});
    }
    return out;
  };
  // Asks for the panel's own flag, not its visibility, so the tab is still reported when the whole
  // page is hidden. Without a boards panel the answer is the characters tab.
  const bool boards = panelBuySkis && panelBuySkis->ActiveSelf();
  return platform::data::Json{{"shown", Showing()},
                        {"tab", boards ? "boards" : "characters"},
                        {"codeHeroChoose", codeHeroChoose},
                        {"codeSkisChoose", codeSkisChoose},
                        {"textValueHero", Shown(textValueHero)},
                        {"textValueSkis", Shown(textValueSkis)},
                        {"textNoteHero", Shown(textNoteHero)},
                        {"textNoteSkis", Shown(textNoteSkis)},
                        {"textCoin", Shown(textCoin)},
                        {"showErrorHero", showErrorHero},
                        {"showErrorSkis", showErrorSkis},
                        {"listBuilding", mesLoadListHero || mesLoadListSkis},
                        {"rowsHero", rows(contentHero)},
                        {"rowsSkis", rows(contentSkis)},
                        {"preview", HeroShowcase::Report(heroChooseShow)}};
}
}  // namespace online
