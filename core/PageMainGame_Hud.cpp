// The in-run display the page keeps: the head-start and score-booster buttons with the head start's
// lock, "+N" effects, the menu totals of hoverboards and keys, the mission and challenge panels, the
// rival panel's set-up and the video-share button.

#include "core/ButtonStatus.h"
#include "core/ListMissionsClass.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "meta/AllLanguages.h"
#include "meta/ButtonItemBuy.h"
#include "meta/Recorder.h"
#include "platform/animation/Animator.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "track/TerrainController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string_view>

namespace core {
namespace {

constexpr float kEffectTotalsTime = 0.3f;   // a menu total's "+N" shows this long before the total changes
constexpr float kChallengeShowTime = 2.0f;  // the challenge panel hides itself after this
constexpr const char* kLetterCopyName = "Text(Letter)";  // the challenge panel's copies of its "Text"
constexpr platform::engine::Color kLetterCollected{1, 0.921569f, 0.015686f, 1};
constexpr platform::engine::Color kLetterMissing{0, 0.156863f, 0.274510f, 1};

void SetChildText(platform::engine::Object* parent, const char* child, const std::string& text) {
  platform::engine::Object* o = parent ? Modules::GetChildObject(parent, child) : nullptr;
  if (auto* label = o ? o->GetComponent<platform::ui::Text>() : nullptr) label->SetText(text);
}

// The icons of the state record belong to the resource catalogue, which outlives every scene: the
// picture is shared without being owned.
void SetChildPicture(platform::engine::Object* parent, const char* child, platform::render::Sprite* picture) {
  platform::engine::Object* o = parent ? Modules::GetChildObject(parent, child) : nullptr;
  auto* image = o ? o->GetComponent<platform::ui::Image>() : nullptr;
  // The same picture again is left as it is: a new borrowing handle would allocate, and the run's
  // panels are refreshed at every pickup.
  if (!image || image->GetSprite().get() == picture) return;
  image->SetSprite(picture ? std::shared_ptr<platform::render::Sprite>(picture, [](platform::render::Sprite*) {}) : nullptr);
}

std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The code of a head-start or score-booster button: its ButtonItemBuy's field when the shop's button
// component is on it, otherwise the name the page gave the copy. Read in place: the buttons are
// looked at while the runner runs, which builds no text.
std::string_view CodeOfButton(const platform::engine::Object& button) {
  if (const auto* shop = button.GetComponent<meta::ButtonItemBuy>()) return shop->codeItem;
  return button.Name();
}

}  // namespace

// ---- head-start and score-booster buttons ----

void PageMainGame::CreateButtonItemBuys() {
  bool headStart = false;
  if (Modules::totalHeadStart > 0) {
    CallButtonItemBuy(0, 0, Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
    headStart = true;
  }
  if (Modules::totalScoreBooster > 0) {
    CallButtonItemBuy(0, headStart ? 120.0f : 0.0f, Modules::iconScoreBooster, Modules::totalScoreBooster,
                      "scoreBooster");
  }
  SetAllowHoverbike(false);
}

void PageMainGame::ReCreateButtonItemBuys() {
  if (platform::engine::Object* contain = Modules::containButtonBuy) {
    for (size_t i = 0; i < contain->ChildCount(); ++i) GetObject().GetEngine().Destroy(contain->Child(i));
  }
  CreateButtonItemBuys();
}

platform::engine::Object* PageMainGame::CallButtonItemBuy(float pointX, float pointY, platform::render::Sprite* iconButton, int totalTime,
                                                const std::string& codeItem) {
  if (!panelShowBuyItems || !Modules::containButtonBuy) return nullptr;
  platform::engine::Object* button = GetObject().GetEngine().Instantiate(*panelShowBuyItems, Modules::containButtonBuy);
  button->SetName(codeItem);
  button->SetLocalPosition({pointX, pointY, 0});
  if (auto* buy = button->GetComponent<meta::ButtonItemBuy>()) buy->codeItem = codeItem;
  SetChildPicture(button, "Icon", iconButton);
  SetChildText(button, "Number", std::to_string(totalTime));
  if (auto* animator = button->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
  return button;
}

void PageMainGame::SetAllowHoverbike(bool valueSet) {
  if (Modules::allowUseHoverbike == valueSet) return;
  Modules::allowUseHoverbike = valueSet;
  platform::engine::Object* contain = Modules::containButtonBuy;
  if (!contain) return;
  const bool locked = !valueSet;
  for (size_t i = 0; i < contain->ChildCount(); ++i) {
    platform::engine::Object* button = contain->Child(i);
    if (button->IsDestroyed() || CodeOfButton(*button) != "headStart") continue;
    platform::engine::Object* lock = button->FindChild("IconLock");
    if (!lock) continue;
    if (auto* image = lock->GetComponent<platform::ui::Image>()) image->SetEnabled(locked);
    for (size_t k = 0; k < lock->ChildCount(); ++k) lock->Child(k)->SetActive(locked);
  }
}

// ---- "+N" effects and the menu totals ----

// The "+N" effects are a pool under each parent: hidden copies of the template, the same as the copy
// each effect would make, shown for their time and hidden again.
namespace {

bool IsEffectAddPoint(const platform::engine::Object& o) {
  if (o.IsDestroyed() || !Modules::panelEffectAddPoint) return false;
  const std::string_view name = o.Name(), original = Modules::panelEffectAddPoint->Name(), clone = "(Clone)";
  return name.size() == original.size() + clone.size() && name.substr(0, original.size()) == original &&
         name.substr(original.size()) == clone;
}

}  // namespace

void PageMainGame::BuildEffectAddPointPool(platform::engine::Object* parent) {
  platform::engine::Object* effectTemplate = Modules::panelEffectAddPoint;
  if (!effectTemplate || !parent) return;
  int pooled = 0;
  for (size_t i = 0; i < parent->ChildCount(); ++i) pooled += IsEffectAddPoint(*parent->Child(i)) ? 1 : 0;
  parent->ReserveChildren(parent->ChildCount() + kEffectAddPointPool - std::min(pooled, kEffectAddPointPool));
  for (; pooled < kEffectAddPointPool; ++pooled) {
    parent->GetEngine().Instantiate(*effectTemplate, parent)->SetActive(false);
  }
}

void PageMainGame::ShowPanelEffectAddPoint(int pointAdd, platform::engine::Vector3 location, platform::engine::Object* parent,
                                           float timeDestroy) {
  platform::engine::Object* effectTemplate = Modules::panelEffectAddPoint;
  if (!effectTemplate || !parent) return;
  platform::engine::Engine& engine = parent->GetEngine();
  platform::engine::Object* effect = nullptr;
  for (size_t i = 0; i < parent->ChildCount() && !effect; ++i) {
    platform::engine::Object* child = parent->Child(i);
    if (!child->ActiveSelf() && IsEffectAddPoint(*child)) effect = child;
  }
  if (effect) {
    effect->SetSiblingIndex(static_cast<int>(parent->ChildCount()) - 1);  // drawn over the ones on show, as a new copy is
    effect->SetActive(true);
  } else {
    effect = engine.Instantiate(*effectTemplate, parent);  // more at once than the pool holds
  }
  effect->SetLocalPosition(location);
  effect->SetLocalRotation(platform::engine::Quaternion::Identity());
  char text[16];
  std::snprintf(text, sizeof text, "+%d", pointAdd);
  SetChildText(effect, "TextXPoint", text);
  engine.HideLater(effect, timeDestroy);
}

void PageMainGame::EffectAddSkisKeys() {
  if (Modules::statusGame != StatusGame::menu) return;
  if (Modules::totalSkis != oldValueSkis) {
    ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis, {0, 0, 0}, parentSkis, kEffectTotalsTime);
    Invoke(&PageMainGame::UpdateNewTotalSkis, kEffectTotalsTime);
    oldValueSkis = Modules::totalSkis;
  }
  if (Modules::totalKey != oldValueKeys) {
    ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys, {0, 0, 0}, parentKey, kEffectTotalsTime);
    Invoke(&PageMainGame::UpdateNewTotalKey, kEffectTotalsTime);
    oldValueKeys = Modules::totalKey;
  }
}

void PageMainGame::UpdateNewTotalSkis() {
  if (textSkis) textSkis->SetText(std::to_string(Modules::totalSkis));
}

void PageMainGame::UpdateNewTotalKey() {
  if (textKey) textKey->SetText(std::to_string(Modules::totalKey));
}

// ---- the rival panel ----

void PageMainGame::CheckAvatarEnemy() {
  if (Modules::fbHighScore.empty() && Runtime < maxTime) {
    ++Runtime;
    Invoke(&PageMainGame::CheckAvatarEnemy, 1.0f);
    return;
  }
  Runtime = 0;
  UpdateAvatarEnemy();
}

const std::string& PageMainGame::HighScoreText() {
  return meta::AllLanguages::Pick(meta::AllLanguages::playHighScore, Modules::indexLanguage);
}

void PageMainGame::UpdateAvatarEnemy() {
  platform::engine::Object* panel = Modules::panelHighScoreNow;
  if (Modules::startViewOnline) {
    if (Modules::panelViewEnemy) {
      Modules::panelViewEnemy->SetActive(true);
      Modules::panelViewEnemy->SendMessage("ResetView", {}, false);  // the live view of an online race
    }
  } else if (panel) {
    panel->SetActive(true);
  }
  Modules::totalScoreNow = Modules::totalScore;
  if (Modules::fbHighScore.empty()) {
    if (Modules::fbMyAvatar) {
      SetChildText(panel, "TextHighScore", Capitals(Modules::fbName));
    } else {
      SetChildPicture(panel, "Avatar", Modules::iconAvatarNull);
      SetChildText(panel, "TextHighScore", HighScoreText());
    }
    return;
  }
  if (!Modules::fbNameEnemy.empty()) SetChildText(panel, "TextHighScore", Capitals(Modules::fbNameEnemy.back()));
  Modules::totalScoreNow = Modules::fbHighScore.back();
  // The rival's picture is on its way; until it arrives the panel keeps its picture.
  if (auto* track = GetComponent<track::TerrainController>()) {
    track->LoadImageNow(Modules::fbAvatarEnemy.empty() ? std::string("Null") : Modules::fbAvatarEnemy.back());
  }
}

// ---- mission and challenge panels ----

void PageMainGame::ShowMissionsChallenge() {
  if (!Modules::dataMissionsUse.empty()) {
    UpdateValueMissions();
    if (Modules::panelMissions) Modules::panelMissions->SetActive(true);
  }
  if (!Modules::dataChallengeUse.empty()) ShowChallengeProgress();
}

void PageMainGame::ShowChallengeProgress() {
  UpdateValueChallenge();
  if (Modules::panelChallenge) Modules::panelChallenge->SetActive(true);
  CancelInvoke(&PageMainGame::AudoHideChallenge);
  Invoke(&PageMainGame::AudoHideChallenge, kChallengeShowTime);
}

void PageMainGame::AudoHideChallenge() {
  if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
}

void PageMainGame::UpdateValueMissions() {
  platform::engine::Object* panel = Modules::panelMissions;
  if (!panel) return;
  // A mission of a kind the catalogue does not list keeps the panel's icon.
  const int index = Modules::indexItemMissions;
  if (index >= 0 && static_cast<size_t>(index) < Modules::listMissions.size()) {
    SetChildPicture(panel, "IconMissions", Modules::listMissions[static_cast<size_t>(index)].icon);
  }
  // An icon without a picture (no catalogue yet, or a kind listed without one) is not shown: a
  // picture-less image draws a white square.
  if (platform::engine::Object* icon = Modules::GetChildObject(panel, "IconMissions")) {
    if (const auto* image = icon->GetComponent<platform::ui::Image>()) icon->SetActive(image->GetSprite() != nullptr);
  }
  platform::engine::Object* outer = Modules::GetChildObject(panel, "TextMissions");
  platform::engine::Object* inner = outer ? outer->FindChild("TextMissions") : nullptr;
  platform::engine::Object* holder = inner ? inner : outer;
  if (auto* label = holder ? holder->GetComponent<platform::ui::Text>() : nullptr) {
    label->SetText(std::to_string(Modules::runItemMissions) + "/" + std::to_string(Modules::totalItemMissions));
  }
}

void PageMainGame::UpdateValueChallenge() {
  platform::engine::Object* panel = Modules::panelChallenge;
  platform::engine::Object* content = panel ? Modules::GetChildObject(panel, "Content") : nullptr;
  if (!content) return;
  platform::engine::Engine& engine = content->GetEngine();
  platform::engine::Object* first = content->FindChild("Text");
  // The letters' copies of "Text" are kept, hidden when the word is shorter, so a letter picked up
  // in a run only recolours them; anything else under "Content" goes.
  for (size_t i = 0; i < content->ChildCount(); ++i) {
    platform::engine::Object* child = content->Child(i);
    if (child != first && child->Name() != kLetterCopyName) engine.Destroy(child);
  }
  if (!first) return;
  const size_t collected = Modules::listTextColect.size();
  size_t shown = 0;
  for (size_t i = 0; i < content->ChildCount() && shown < Modules::listTextRequire.size(); ++i) {
    platform::engine::Object* letter = content->Child(i);
    if (letter->IsDestroyed() || (letter != first && letter->Name() != kLetterCopyName)) continue;
    ShowLetter(*letter, shown++, collected);
  }
  while (shown < Modules::listTextRequire.size()) {
    platform::engine::Object* letter = engine.Instantiate(*first, content);
    letter->SetName(kLetterCopyName);
    ShowLetter(*letter, shown++, collected);
  }
  for (size_t i = 0, seen = 0; i < content->ChildCount(); ++i) {
    platform::engine::Object* letter = content->Child(i);
    if (letter->IsDestroyed() || (letter != first && letter->Name() != kLetterCopyName)) continue;
    if (seen++ >= Modules::listTextRequire.size()) letter->SetActive(false);
  }
}

void PageMainGame::ShowLetter(platform::engine::Object& letter, size_t index, size_t collected) {
  letter.SetActive(true);
  if (auto* label = letter.GetComponent<platform::ui::Text>()) {
    label->SetText(Modules::listTextRequire[index]);
    label->SetColor(index < collected ? kLetterCollected : kLetterMissing);
  }
}

// ---- the video-share button ----

void PageMainGame::SetStatusButShareVideo(platform::engine::Object* objButton) {
  auto* status = objButton ? objButton->GetComponent<ButtonStatus>() : nullptr;
  if (!status) return;
  if (meta::Recorder::Instance && meta::Recorder::Instance->isAvailableVideo) status->Enable();
  else status->Disable();
}
}  // namespace core
