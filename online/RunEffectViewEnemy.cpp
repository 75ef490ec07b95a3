#include "online/RunEffectViewEnemy.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "online/ColorBGWinLose.h"
#include "online/HeroShowcase.h"
#include "online/MessageResultOnline.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "runner/HeroController.h"

#include <memory>

namespace online {
void RunEffectViewEnemy::Register(platform::engine::ClassBuilder<RunEffectViewEnemy>& b) {
  b.Method("ResetView", &RunEffectViewEnemy::ResetView);
  b.Method("StartView", &RunEffectViewEnemy::StartView);
  b.Method("HideEffect", &RunEffectViewEnemy::HideEffect);
  b.Ref("textMessage", &RunEffectViewEnemy::textMessage);
  b.Field("colorWin", &RunEffectViewEnemy::colorWin);
  b.Field("colorLose", &RunEffectViewEnemy::colorLose);
  b.Ref("avatarEnemy", &RunEffectViewEnemy::avatarEnemy);
  b.Ref("imageCheck", &RunEffectViewEnemy::imageCheck);
  b.Ref("imageLoading", &RunEffectViewEnemy::imageLoading);
  b.ReportedField("statusRun", &RunEffectViewEnemy::statusRun);
  b.ReportedField("mesWin", &RunEffectViewEnemy::mesWin);
  b.ReportedField("stringTitle", &RunEffectViewEnemy::stringTitle);
  b.ReportedField("bonusCoins", &RunEffectViewEnemy::bonusCoins);
}

RunEffectViewEnemy::WinBonus RunEffectViewEnemy::BonusFor(int totalWin, int bonusWin) {
  // Each stage pays once; a stage reached with earlier ones unpaid pays them too.
  constexpr struct {
    int wins, stage, titleNumber, coins[3];  // coins by the stage paid before: 0, 1, 2
  } stages[] = {{30, 3, 30, {16000, 15000, 10000}}, {10, 2, 10, {6000, 5000, 0}}, {3, 1, 3, {1000, 0, 0}}};
  for (const auto& s : stages) {
    if (totalWin < s.wins) continue;
    if (bonusWin >= s.stage || bonusWin < 0) return {0, bonusWin, 0};
    return {s.coins[bonusWin], s.stage, s.titleNumber};
  }
  return {0, bonusWin, 0};
}

void RunEffectViewEnemy::Update() {
  if (imageLoading && imageLoading->ActiveSelf() && imageCheck && imageCheck->GetTexture()) imageLoading->SetActive(false);
}

void RunEffectViewEnemy::PrepareRace() {
  prepared = false;
  ResetView();
}

void RunEffectViewEnemy::ResetView() {
  if (prepared) return;  // the run's rival set-up asks again a second in; the panel is ready (or decided)
  prepared = true;
  if (avatarEnemy) {
    if (core::Modules::fbEnemyAvatar) {
      avatarEnemy->SetSprite(platform::render::Sprite::Create(
          std::shared_ptr<platform::render::Texture2D>(core::Modules::fbEnemyAvatar, [](platform::render::Texture2D*) {})));
    } else if (core::Modules::iconAvatarNull) {
      avatarEnemy->SetSprite(std::shared_ptr<platform::render::Sprite>(core::Modules::iconAvatarNull, [](platform::render::Sprite*) {}));
    }
  }
  // An animator not yet awake (the run's page is still hidden as a race starts) enters its default,
  // live state when it wakes; one that runs is sent back there.
  if (auto* animator = GetComponent<platform::animation::Animator>(); animator && animator->IsActiveAndEnabled()) {
    animator->ResetTrigger("TriWin");
    animator->ResetTrigger("TriLose");
    animator->SetTrigger("TriClose");
  }
  if (imageCheck) imageCheck->SetTexture(nullptr);
  if (imageLoading) imageLoading->SetActive(true);
  if (textMessage) textMessage->SetText("");
  statusRun = false;
}

void RunEffectViewEnemy::StartView(bool gameWin) {
  if (statusRun) return;
  statusRun = true;
  auto* animator = GetComponent<platform::animation::Animator>();
  if (!gameWin) {
    if (animator) {
      animator->ResetTrigger("TriWin");
      animator->ResetTrigger("TriClose");
      animator->SetTrigger("TriLose");
    }
    if (textMessage) {
      textMessage->SetText("YOU\nLOSE");
      textMessage->SetColor(colorLose);
    }
    ++core::Modules::loseNow;
    mesWin = false;
  } else {
    if (animator) animator->SetTrigger("TriWin");
    if (textMessage) {
      textMessage->SetText("YOU\nWIN");
      textMessage->SetColor(colorWin);
    }
    ++core::Modules::winNow;
    mesWin = true;
    bonusCoins = 0;
    stringTitle.clear();
    if (core::Modules::totalWin < 100) {
      ++core::Modules::totalWin;
      const WinBonus bonus = BonusFor(core::Modules::totalWin, core::Modules::bonusWin);
      if (bonus.coins > 0) {
        core::Modules::bonusWin = bonus.stage;
        bonusCoins = bonus.coins;
        stringTitle = meta::AllLanguages::Pick(meta::AllLanguages::playWinXTimes, core::Modules::indexLanguage);
        if (auto at = stringTitle.find('?'); at != std::string::npos) {
          stringTitle.replace(at, 1, std::to_string(bonus.titleNumber));
        }
        // The coins are paid with the stage that records them, so that no stop in between loses
        // either; the caption on the result scene only shows them.
        core::Modules::totalCoin += bonusCoins;
        core::Modules::SaveCoin();
      }
      core::Modules::SaveBonusWinFirst();
    }
  }
  if (core::Modules::volumeAction == 1) core::Modules::PlayAudioClipFree(core::Modules::audioBonusText, false);
  // Without its animation (a scene that has none) the result scene opens at once.
  if (!animator) HideEffect();
}

void RunEffectViewEnemy::HideEffect() {
  GetObject().SetActive(false);
  if (core::Modules::panelHighScoreNow) core::Modules::panelHighScoreNow->SetActive(true);
  runner::HeroController* hero = core::Modules::mainCharacter ? core::Modules::mainCharacter->GetComponent<runner::HeroController>() : nullptr;
  if (core::Modules::containButtonBuy) core::Modules::containButtonBuy->SetActive(false);  // the run's controls
  if (mesWin && hero) hero->SetStopGame();
  core::Modules::ShowMessageWinLose(mesWin ? 0 : 1, mesWin ? stringTitle : "", mesWin ? bonusCoins : 0);
  platform::engine::Engine& e = GetObject().GetEngine();
  platform::engine::Object* model = hero ? (mesWin ? hero->modelIdelWin : hero->modelIdelLose) : nullptr;
  // The interface is drawn over the world, so the result scene shows its model on a stage of its own
  // (drawn into the scene's picture): the runner's win or lose model, else the character in use,
  // cheering or standing still.
  auto* stage = core::Modules::parentResultOnline ? core::Modules::parentResultOnline->GetComponentInChildren<HeroShowcase>(true) : nullptr;
  if (stage) {
    const platform::engine::Object* shown = model ? model : HeroShowcase::HeroInUse();
    const auto* runner = shown ? shown->GetComponent<runner::HeroController>() : nullptr;
    stage->Show(modelResultOnline, shown, {0, 0, 0}, {0, 180, 0}, 1, runner ? (mesWin ? runner->aniActionMenu : runner->aniIdleMenu) : "");
    model = nullptr;
  }
  if (!stage && modelResultOnline) e.Destroy(modelResultOnline);
  if (!stage) modelResultOnline = nullptr;
  if (model && core::Modules::parentResultOnline) {
    modelResultOnline = e.Instantiate(*model, core::Modules::parentResultOnline);
    modelResultOnline->SetActive(true);
    modelResultOnline->SetLocalPosition({0, 0, 0});
    modelResultOnline->SetLocalEulerAngles({0, 0, 0});
    modelResultOnline->SetLocalScale({1, 1, 1});
  }
  if (core::Modules::parentResultOnline) {
    core::Modules::parentResultOnline->SetActive(true);
    if (auto* colour = core::Modules::parentResultOnline->GetComponent<ColorBGWinLose>()) colour->SetColor(mesWin);
  }
  if (core::Modules::resultOnlineBox) {
    core::Modules::resultOnlineBox->SetActive(true);
    if (auto* box = core::Modules::resultOnlineBox->GetComponent<MessageResultOnline>()) box->ShowMessageBox();
  }
  core::Modules::startViewOnline = false;
}
}  // namespace online
