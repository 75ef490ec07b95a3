// The page's two lists, the previews and the price/status button: what both tabs share, and the
// little that differs (the thumbnails' angles, the board riding under the previewed character).

#include "online/PageConstructHero.h"

#include "core/Modules.h"
#include "core/StatusGame.h"
#include "meta/AllLanguages.h"
#include "online/HeroShowcase.h"
#include "runner/HeroController.h"
#include "scenery/ChangeImageClick.h"
#include "scenery/RotateZModels.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace online {
namespace {

constexpr platform::engine::Vector3 kHeroAngles{0, 180, 0};        // previews and thumbnails face the player
constexpr platform::engine::Vector3 kBoardThumbAngles{50, -215, -10};
// The same half-turn as kHeroAngles plus a 20 degree lean about x, given to the character and the
// board it rides together.
constexpr platform::engine::Vector3 kBoardPreviewAngles{20, 180, 0};

bool Owned(const std::vector<std::string>& owned, const std::string& id) {
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// Picks by the language index at the moment of the call, so a text already on screen keeps its old
// language until it is set again.
const std::string& Text(const meta::AllLanguages::TextList& list) { return meta::AllLanguages::Pick(list, core::Modules::indexLanguage); }

}  // namespace

// Side binds one tab's data so that the shared methods below can serve both. Members such as
// codeChoose, runLoad and unlock are references, which is why a method given a const Side& still
// changes the page and core::Modules through it. The initialisers go by position:
// valueOriginButBuyHero and codeHeroChoose are both strings, so swapping them would compile and
// mix up the button's text with the selection.
PageConstructHero::Side PageConstructHero::Heroes() {
  return Side{true, core::Modules::listHeroUse, core::Modules::listHeroUnlock, core::Modules::codeHeroUse, &core::Modules::SaveListHeroUnlock,
              &core::Modules::SaveBodyHero, meta::AllLanguages::heroInfoHero, textValueHero, textNoteHero, contentHero,
              itemTempHero, pointShowThumHero, scaleShowThumHero, valueScrollHero, iconHeroSale,
              colorOriginButBuyHero, valueOriginButBuyHero, codeHeroChoose, indexChooseHero, mesLoadListHero,
              runLoadListHero, showErrorHero, &PageConstructHero::ResetValueOriginHero};
}

// Keeps the member order of Heroes(). The leading false makes Find and MakeRow read the entries
// with SkisEntry, and the last member makes a refusal on this tab restore this tab's button.
PageConstructHero::Side PageConstructHero::Boards() {
  return Side{false, core::Modules::listSkisUse, core::Modules::listSkisUnlock, core::Modules::codeSkisUse, &core::Modules::SaveListSkisUnlock,
              &core::Modules::SaveSkisHero, meta::AllLanguages::heroInfoHoverboard, textValueSkis, textNoteSkis, contentSkis,
              itemTempSkis, pointShowThumSkis, scaleShowThumSkis, valueScrollSkis, iconSkisSale,
              colorOriginButBuySkis, valueOriginButBuySkis, codeSkisChoose, indexChooseSkis, mesLoadListSkis,
              runLoadListSkis, showErrorSkis, &PageConstructHero::ResetValueOriginSkis};
}

// The catalogue entry of `id` and its index; nothing when no entry carries it.
std::optional<PageConstructHero::Entry> PageConstructHero::Find(const Side& side, const std::string& id, int* index) {
  // The first entry carrying the id wins. Entries that HeroEntry or SkisEntry turns down are
  // passed over but still counted: if entry 0 is turned down, a match on the next one reports
  // index 1, its place in the catalogue.
  for (size_t i = 0; i < side.catalogue.size(); ++i) {
    auto entry = side.hero ? HeroEntry(side.catalogue[i]) : SkisEntry(side.catalogue[i]);
    if (entry && entry->id == id) {
      if (index) *index = static_cast<int>(i);
      return entry;
    }
  }
  return std::nullopt;
}

// ---- the lists ----

void PageConstructHero::LoadListHero() { LoadList(Heroes()); }
void PageConstructHero::LoadListSkis() { LoadList(Boards()); }

// Only clears and rewinds; FixedUpdate sees mesLoad and makes the rows afterwards. Called again
// halfway through a build, it drops the rows made so far and starts over at entry 0.
void PageConstructHero::LoadList(const Side& side) {
  if (side.content) {
    platform::engine::Engine& e = GetObject().GetEngine();
    for (size_t i = 0; i < side.content->ChildCount(); ++i) {
      platform::engine::Object* row = side.content->Child(i);
      row->SetActive(false);  // gone from the list at once, freed at the end of the frame
      e.Destroy(row);
    }
  }
  side.mesLoad = true;
  side.runLoad = 0;
  // Stays 0 when no row matches codeChoose, so the finished list then scrolls to valueScroll[0].
  side.indexChoose = 0;
}

// One row per list and step spreads the copying over time instead of loading it all onto one
// frame. A catalogue of 5 takes six steps: five for the entries and a sixth that scrolls the list
// and ends the build.
void PageConstructHero::FixedUpdate() {
  if (mesLoadListHero) MakeRow(Heroes());
  if (mesLoadListSkis) MakeRow(Boards());
}

void PageConstructHero::MakeRow(const Side& side) {
  if (side.runLoad >= static_cast<int>(side.catalogue.size())) {
    // Cleared before the checks below, so a list without a rect or a scroll position still ends
    // its build and does not repeat the warning on each step.
    side.mesLoad = false;
    auto* rect = side.content ? side.content->GetComponent<platform::ui::RectTransform>() : nullptr;
    if (!rect) return;
    if (side.indexChoose < 0 || side.indexChoose >= static_cast<int>(side.valueScroll.size())) {
      platform::base::LogF(platform::base::LogLevel::Warning, "character page: no scroll position for row %d", side.indexChoose);
      return;
    }
    rect->SetAnchoredPosition({side.valueScroll[side.indexChoose], rect->AnchoredPosition().y});
    // The view sprang the growing list back into place meanwhile; it must not glide on from here.
    platform::engine::Object* view = side.content->Parent();
    if (auto* scroll = view ? view->GetComponent<platform::ui::ScrollRect>() : nullptr) scroll->StopMovement();
    return;
  }
  // Advanced before the entry is looked at, so one that is turned down costs its step and is
  // skipped; otherwise the build would stay stuck on it.
  const int index = side.runLoad++;
  const auto entry = side.hero ? HeroEntry(side.catalogue[index]) : SkisEntry(side.catalogue[index]);
  if (!entry || !side.itemTemp || !side.content) return;
  platform::engine::Engine& e = GetObject().GetEngine();
  platform::engine::Object* row = e.Instantiate(*side.itemTemp, side.content);
  row->SetActive(true);  // the template is kept hidden
  auto* click = row->GetComponent<scenery::ChangeImageClick>();
  if (click) click->codeObject = entry->id;
  if (auto* stage = row->GetComponentInChildren<HeroShowcase>(true)) {
    if (side.hero) {
      const auto* hero = entry->model->GetComponent<runner::HeroController>();
      platform::engine::Object* thumbnail = nullptr;
      stage->Show(thumbnail, entry->model, side.pointThum, kHeroAngles, side.scaleThum, hero->aniActionMenu);
    } else {
      // The board spins about its own axis inside a holder that keeps the thumbnail's tilt.
      platform::engine::Object* holder = e.CreateObject("Thumbnail", &stage->GetObject());
      holder->SetLayer(stage->GetObject().Layer());
      holder->SetLocalPosition(side.pointThum);
      holder->SetLocalEulerAngles(kBoardThumbAngles);
      holder->SetLocalScale({side.scaleThum, side.scaleThum, side.scaleThum});
      platform::engine::Object* board = e.Instantiate(*entry->model, holder);
      board->SetActive(true);
      core::Modules::SetLayer(board, platform::engine::Layers::LayerToName(holder->Layer()), true);
      auto* spin = board->AddComponent<scenery::RotateZModels>();
      // Read once the board hangs under the tilted holder, so that the angles the spin starts from
      // include the tilt.
      spin->originAngle = board->EulerAngles();
    }
  }
  // The row template's first child has to be its sale icon: another child put in front of it would
  // be looked at instead.
  if (row->ChildCount() > 0) ShowSale(row->Child(0)->GetComponent<platform::ui::Image>(), *entry);
  if (click) {
    // The chosen row is recognised while the rows are being made; its index is kept for the scroll
    // that ends the build.
    if (entry->id == side.codeChoose) {
      side.indexChoose = index;
      click->OpenImageFront();
    } else {
      click->CloseImageFront();
    }
  }
}

void PageConstructHero::ButtonHeroClick(std::string codeHero) { ButtonRowClick(Heroes(), codeHero); }
void PageConstructHero::ButtonSkisClick(std::string codeSkis) { ButtonRowClick(Boards(), codeSkis); }

// The code is checked against the catalogue first, so an unknown one leaves the selection, the
// preview and the other rows as they were. The last step only closes the other rows; the clicked
// row's own front is not opened here.
void PageConstructHero::ButtonRowClick(const Side& side, const std::string& code) {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  if (!Find(side, code)) {
    platform::base::LogF(platform::base::LogLevel::Warning, "character page: no %s \"%s\" in the catalogue",
                   side.hero ? "character" : "board", code.c_str());
    return;
  }
  // Stored before the load, because LoadHeroChoose and LoadSkisChoose take no argument and read
  // the code from the page.
  side.codeChoose = code;
  side.hero ? LoadHeroChoose() : LoadSkisChoose();
  ResetButtonList(side, code);
}

void PageConstructHero::ResetButtonListHero(std::string codeActive) { ResetButtonList(Heroes(), codeActive); }
void PageConstructHero::ResetButtonListSkis(std::string codeActive) { ResetButtonList(Boards(), codeActive); }

void PageConstructHero::ResetButtonList(const Side& side, const std::string& codeActive) {
  if (!side.content) return;
  for (size_t i = 0; i < side.content->ChildCount(); ++i) {
    auto* click = side.content->Child(i)->GetComponent<scenery::ChangeImageClick>();
    if (click && click->codeObject != codeActive) click->CloseImageFront();
  }
}

// ---- the previews ----

void PageConstructHero::LoadHeroChoose() {
  const Side side = Heroes();
  int index = 0;
  const auto entry = Find(side, codeHeroChoose, &index);
  if (!entry) {
    platform::base::LogF(platform::base::LogLevel::Warning, "character page: no character \"%s\" to show", codeHeroChoose.c_str());
    return;
  }
  if (stageShow) {
    const auto* model = entry->model->GetComponent<runner::HeroController>();
    // heroChooseShow is the one preview both tabs share: it is shown here in this tab's pose, and
    // LoadSkisChoose later moves the same copy into its own.
    stageShow->Show(heroChooseShow, entry->model, pointShowHero, kHeroAngles, scaleShowHero, model->aniActionMenu);
    if (auto* hero = heroChooseShow ? heroChooseShow->GetComponent<runner::HeroController>() : nullptr) {
      hero->SetupShowMenu(2);
      hero->CallAniMenu(hero->aniActionMenu, 1, true);
    }
  }
  ShowSale(iconHeroSale, *entry);
  ShowStatus(side, *entry);
  PlayAudioHero(index);
}

// The board is shown under the character chosen on the other tab, which need not be the one in
// use. A copy already on the stage is reused; without one, it is made from codeHeroChoose. If that
// finds nobody either, the sale icon and the status are still brought up to date.
void PageConstructHero::LoadSkisChoose() {
  const Side side = Boards();
  const auto entry = Find(side, codeSkisChoose);
  if (!entry) {
    platform::base::LogF(platform::base::LogLevel::Warning, "character page: no board \"%s\" to show", codeSkisChoose.c_str());
    return;
  }
  if (stageShow && !heroChooseShow) {
    const auto hero = Find(Heroes(), codeHeroChoose);
    if (hero) stageShow->Show(heroChooseShow, hero->model, pointShowSkis, kBoardPreviewAngles, scaleShowSkis, "");
  }
  if (heroChooseShow && stageShow) {
    // A copy left by the character tab still has that tab's position, angles and scale.
    heroChooseShow->SetLocalPosition(pointShowSkis);
    heroChooseShow->SetLocalEulerAngles(kBoardPreviewAngles);
    heroChooseShow->SetLocalScale({scaleShowSkis, scaleShowSkis, scaleShowSkis});
    if (auto* hero = heroChooseShow->GetComponent<runner::HeroController>()) {
      hero->mySkis = entry->model;
      hero->SetupShowMenu(2);
      // The board worn before comes off first, so that going from one board to the next does not
      // stack them.
      core::Modules::RemoveModelUseItem(heroChooseShow, "Skis");
      core::Modules::SetModelUseItem(heroChooseShow, hero->codeBody, entry->model, "Skis", true);
      hero->CallAniMenu(hero->aniRunSkis, 1, true);
    }
    // Done after the board is attached, since that model comes from the catalogue and need not be
    // on the stage's layer.
    core::Modules::SetLayer(heroChooseShow, platform::engine::Layers::LayerToName(stageShow->GetObject().Layer()), true);
  }
  ShowSale(iconSkisSale, *entry);
  ShowStatus(side, *entry);
}

void PageConstructHero::ShowSale(platform::ui::Image* icon, const Entry& entry) {
  if (!icon) return;
  const auto* badge = entry.iconSale ? entry.iconSale->GetComponent<platform::ui::Image>() : nullptr;
  if (badge) icon->SetSprite(badge->GetSprite());
  // Without a badge the icon is hidden by alpha 0 and stays active with its old sprite; the other
  // colour channels are kept in both cases.
  platform::engine::Color color = icon->GetColor();
  color.a = badge ? 1.0f : 0.0f;
  icon->SetColor(color);
}

// The button's text goes by rank: selected beats unlocked, and unlocked beats the price. That
// state is judged by side.codeChoose, while the price and the note come from `entry`, so callers
// have to pass the entry of the chosen code.
void PageConstructHero::ShowStatus(const Side& side, const Entry& entry) {
  if (side.textNote) {
    const bool known = entry.note >= 0 && entry.note < static_cast<int>(side.notes.size());
    if (!known) {
      platform::base::LogF(platform::base::LogLevel::Warning, "character page: no description %d for \"%s\"", entry.note,
                     entry.id.c_str());
    }
    // An unknown note number blanks the text, so the previous item's description does not stay
    // beside the new one.
    side.textNote->SetText(known ? Text(side.notes[entry.note]) : std::string());
  }
  std::string status = PriceText(entry.cost);
  if (side.codeUse == side.codeChoose) {
    status = Text(meta::AllLanguages::heroSelected);
  } else if (Owned(side.unlock, side.codeChoose)) {
    status = Text(meta::AllLanguages::heroUnlocked);
  }
  side.valueOrigin = status;
  // While a refusal is on show its second runs out first, then puts this text up.
  if (side.textValue && !side.showError) side.textValue->SetText(status);
}

void PageConstructHero::PlayAudioHero(int index) {
  if (index < 0 || index >= static_cast<int>(audioHero.size())) {
    platform::base::LogF(platform::base::LogLevel::Warning, "character page: no voice for character %d", index);
    return;
  }
  const std::string& name = audioHero[index];
  auto* audio = GetObject().GetEngine().FindSystem<platform::audio::AudioSystem>();
  const platform::audio::AudioClipPtr clip = audio && !name.empty() ? audio->FindNamedClip(name) : nullptr;
  if (!clip) return;
  if (auto* source = GetComponent<platform::audio::AudioSource>()) {
    source->SetClip(clip.get());
    source->Play();
  } else {
    core::Modules::PlayAudioClipFree(clip.get(), false);
  }
}

// ---- the price/status button ----

void PageConstructHero::ButtonCoinHeroClick() { ButtonCoinClick(Heroes()); }
void PageConstructHero::ButtonCoinSkisClick() { ButtonCoinClick(Boards()); }

// One click both buys and selects: after a purchase, control runs on into the lines an owned item
// reaches directly.
void PageConstructHero::ButtonCoinClick(const Side& side) {
  // Clicks during a refusal are dropped; otherwise each could queue another reset, and an earlier
  // one would cut a later message short.
  if (side.showError) return;
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  const auto entry = Find(side, side.codeChoose);
  if (!entry) {
    platform::base::LogF(platform::base::LogLevel::Warning, "character page: \"%s\" is not in the catalogue", side.codeChoose.c_str());
    return;
  }
  if (!Owned(side.unlock, side.codeChoose)) {
    const auto price = Price(entry->cost);
    if (!price) {
      platform::base::LogF(platform::base::LogLevel::Warning, "character page: \"%s\" has no sound price (%g), not sold",
                     entry->id.c_str(), entry->cost);
      return;
    }
    // Having exactly the price is enough: 500 coins buy an item at 500 and leave 0, while 499 are
    // refused and nothing is spent.
    if (*price > core::Modules::totalCoin) {
      ShowMessageError(side, Text(meta::AllLanguages::heroNotEnough));
      return;
    }
    core::Modules::totalCoin -= *price;
    core::Modules::SaveCoin();
    if (textCoin) textCoin->SetText(std::to_string(core::Modules::totalCoin));
    side.unlock.push_back(side.codeChoose);
    side.saveUnlock();
  }
  side.valueOrigin = Text(meta::AllLanguages::heroSelected);
  if (side.textValue) side.textValue->SetText(side.valueOrigin);
  side.codeUse = side.codeChoose;
  side.saveUse();
  // The way back to the menu prepares a fresh run, which puts the new choice on the road.
  core::Modules::statusGame = core::StatusGame::over;
}

void PageConstructHero::ShowMessageErrorHero(std::string textError) { ShowMessageError(Heroes(), textError); }
void PageConstructHero::ShowMessageErrorSkis(std::string textError) { ShowMessageError(Boards(), textError); }

// valueOrigin is left alone, as it holds the text the button goes back to.
void PageConstructHero::ShowMessageError(const Side& side, const std::string& textError) {
  side.showError = true;
  if (side.textValue) {
    side.textValue->SetText(textError);
    side.textValue->SetColor(colorError);
  }
  // The Side passed in is gone before the second is up, so the delayed call gets a member function
  // that builds its own.
  Invoke(side.resetOrigin, 1.0f);
}

void PageConstructHero::ResetValueOriginHero() { ResetValueOrigin(Heroes()); }
void PageConstructHero::ResetValueOriginSkis() { ResetValueOrigin(Boards()); }

// Takes valueOrigin as it is now: if another item was picked during the refusal, ShowStatus has
// already stored that item's text, and this is what appears.
void PageConstructHero::ResetValueOrigin(const Side& side) {
  side.showError = false;
  if (!side.textValue) return;
  side.textValue->SetText(side.valueOrigin);
  side.textValue->SetColor(side.colorOrigin);
}
}  // namespace online
