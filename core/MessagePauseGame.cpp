/*
 * Runs the pause dialog by way of the global time scale. ShowMessageBox sets the scale to 0;
 * closing, by button or by the escape key that Update polls, leaves it there and hands over to
 * MessageTimeCount, or sets it to 1 when the scene has no count-down object. Going home sets the
 * scale to 1 at once, settles the run into the Modules totals and only then resets the main page.
 */
#include "core/MessagePauseGame.h"

#include "core/MessageTimeCount.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace core {
void MessagePauseGame::Register(platform::engine::ClassBuilder<MessagePauseGame>& b) {
  b.Method("ShowMessageBox", &MessagePauseGame::ShowMessageBox);
  b.Method("ButtonCloseClick", &MessagePauseGame::ButtonCloseClick);
  b.Method("ButtonHomeClick", &MessagePauseGame::ButtonHomeClick);
  b.Method("UpdateLanguages", &MessagePauseGame::UpdateLanguages);
  b.Ref("textSetting", &MessagePauseGame::textSetting);
  b.Ref("textGoHome", &MessagePauseGame::textGoHome);
  b.Ref("textUpVideo", &MessagePauseGame::textUpVideo);
  b.Ref("countTimeResume", &MessagePauseGame::countTimeResume);
  b.Ref("effectCount", &MessagePauseGame::effectCount);
  b.Ref("pageMain", &MessagePauseGame::pageMain);
}

void MessagePauseGame::Awake() { Modules::mesPauseGame = &GetObject(); }

void MessagePauseGame::UpdateLanguages() {
  meta::LanguageText::Set(textSetting, meta::AllLanguages::playSetting, true);
  meta::LanguageText::Set(textGoHome, meta::AllLanguages::playGoHome, true);
  meta::LanguageText::Set(textUpVideo, meta::AllLanguages::menuUpVideo, true);
}

void MessagePauseGame::ShowMessageBox() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  GetObject().SetActive(true);
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
  UpdateLanguages();
  platform::engine::Time::SetTimeScale(0);
}

void MessagePauseGame::ButtonCloseClick() {
  // The escape key and the button both lead here; a call on a dialog already closed would start a
  // second count-down beside the first.
  if (!GetObject().ActiveInHierarchy()) return;
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
  GetObject().SetActive(false);
  if (countTimeResume) {
    countTimeResume->SetActive(true);
    if (auto* count = countTimeResume->GetComponent<MessageTimeCount>()) {
      // The template has to be in place before StartCount, which copies effectTimeShow.
      if (effectCount) count->effectTimeShow = effectCount;
      count->StartCount();
    }
  } else {
    platform::engine::Time::SetTimeScale(1);  // no count-down in this scene: the run goes on at once
  }
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessagePauseGame::ButtonHomeClick() {
  platform::engine::Time::SetTimeScale(1);
  // Settled before the page is reset: the run's score and coins are read here, and
  // Modules::ResetGame sets both to 0.
  SettleRunForHome();
  GetObject().SetActive(false);
  Modules::autoTapPlay = false;
  platform::engine::Object* page = pageMain ? pageMain : nullptr;
  if (!page) {
    if (auto* found = GetObject().GetEngine().FindComponentOfType<PageMainGame>()) page = &found->GetObject();
  }
  if (page) {
    if (auto* main = page->GetComponent<PageMainGame>()) main->ResetGame();
  }
}

// Call it once per run: coinPlayer is added to totalCoin but not cleared, so a second call would
// bank the same coins again. With a best of 500, a run of 620 replaces it and is saved.
void MessagePauseGame::SettleRunForHome() {
  Modules::CheckShowAds();
  Modules::UpdateIndexRunTerrain();
  if (Modules::scorePlayer > Modules::totalScore) {
    Modules::totalScore = Modules::scorePlayer;
    Modules::SaveScore();
  }
  Modules::totalCoin += Modules::coinPlayer;
  Modules::SaveCoin();
}

void MessagePauseGame::Update() {
  if (platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape)) ButtonCloseClick();
}
}  // namespace core
