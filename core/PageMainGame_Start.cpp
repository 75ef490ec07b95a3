// The start of a run, the glide into play, pausing and the Escape key.

#include "core/ButtonStatus.h"
#include "core/MessagePauseGame.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "meta/AllLanguages.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "runner/HeroController.h"
#include "track/EnemyController.h"
#include "track/TerrainController.h"

#include <algorithm>

namespace core {
// Only sounds, the animation trigger and hiding the menu happen here. statusGame stays at menu
// until StartMainGame runs, which is what lets that method's guard pass.
void PageMainGame::ClickPlayGame(bool playAudio) {
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  Modules::PlayAudioClipFree(Modules::audioPoStart, false);
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriPlay");
  if (rateBox) rateBox->SetActive(false);
  if (containUIMenu) containUIMenu->SetActive(false);
}

void PageMainGame::StartMainGame() {
  if (Modules::statusGame != StatusGame::menu) return;  // the cue of a start already under way
  Modules::statusGame = StatusGame::start;
  Modules::PlayAudioClipFree(Modules::audioSurprise, false);
  platform::engine::Object* hero = Modules::mainCharacter;
  if (hero) {
    Modules::RemoveModelUseItem(hero, "Skis");
    // The hero's present place is the end of the glide, so it must be saved before the hero is
    // moved to the marker. Taken afterwards, the target would be the marker itself and the glide
    // would go nowhere.
    pointHeroTarget = hero->Position();
    auto* controller = hero->GetComponent<runner::HeroController>();
    if (controller && controller->pointShowHero) {
      const platform::engine::Vector3 marker = controller->pointShowHero->Position();
      // The marker gives x and z only; the height comes from the terrain value, so a marker placed
      // higher or lower does not lift or sink the hero.
      hero->SetPosition({marker.x, Modules::pointHeroTerrain, marker.z});
    }
    if (controller) {
      for (platform::engine::Object* o : controller->listObjectHide) {
        if (o) o->SetActive(false);
      }
      timeAniStart = controller->PlayClip(controller->aniOhNoMenu, 1, false);
    }
  }
  // The clip's length sets how long the glide lasts. A length of zero or less becomes one second,
  // because otherwise Update would skip the glide and enter play at once.
  if (timeAniStart <= 0) timeAniStart = 1.0f;
  runTimeAniStart = 0;
  mesAniStart = true;
  if (createEnemyLeft) {
    if (auto* chaser = createEnemyLeft->GetComponent<track::EnemyController>()) {
      chaser->CallAniMenu(chaser->aniRun, 1);
      // The chaser heads for its own lane and near distance but keeps its current height.
      pointEnemyLeftTarget = {chaser->pointX, createEnemyLeft->Position().y, chaser->pointZNear};
    }
  }
  // Counted from the start of the glide and independent of its length, so the car can still be
  // visible after play has begun.
  Invoke(&PageMainGame::HideCarPolice, 5.0f);
}

void PageMainGame::HideCarPolice() {
  if (carPolice) carPolice->SetActive(false);
}

// The order within a frame matters: the glide may switch the game to play, then Escape and the
// keys are read against that new status, and the pause check comes last to drop any touch left
// over.
void PageMainGame::Update() {
  FollowRecorder();
  if (mesAniStart) {
    const float dt = platform::engine::Time::DeltaTime();
    if (runTimeAniStart < timeAniStart) {
      if (Modules::mainCharacter) {
        // Both figures move at 7.5 units a second for as long as the timer runs. With a length of
        // 1 second and frames of 0.25 seconds, four frames move up to 1.875 units each, 7.5 in
        // total, and the fifth frame takes the other branch.
        Modules::mainCharacter->SetPosition(
            platform::engine::Vector3::MoveTowards(Modules::mainCharacter->Position(), pointHeroTarget, 7.5f * dt));
      }
      if (createEnemyLeft) {
        createEnemyLeft->SetPosition(platform::engine::Vector3::MoveTowards(createEnemyLeft->Position(), pointEnemyLeftTarget, 7.5f * dt));
      }
      runTimeAniStart += dt;
    } else {
      mesAniStart = false;
      // Whatever distance the timed glide did not cover is closed here, so the run begins exactly
      // at the saved position.
      if (Modules::mainCharacter) Modules::mainCharacter->SetPosition(pointHeroTarget);
      // InputKeys and ButtonPauseClick both require this status, so they respond from this very
      // frame, as both are reached further down.
      Modules::statusGame = StatusGame::play;
      if (containUIPlay) containUIPlay->SetActive(true);
      if (buttonPause) {
        // A ButtonStatus component takes precedence, and a plain button is used only without one.
        // Either way the button is off in an online race, matching the refusal in
        // ButtonPauseClick.
        if (auto* status = buttonPause->GetComponent<ButtonStatus>()) {
          if (Modules::startViewOnline) status->Disable();
          else status->Enable();
        } else if (auto* button = buttonPause->GetComponent<platform::ui::Button>()) {
          button->SetInteractable(!Modules::startViewOnline);
        }
      }
      CreateButtonItemBuys();
      SetupCharacterPlay();
      Invoke(&PageMainGame::CheckAvatarEnemy, 1.0f);
      // Both panels are hidden first, because only a start without the guide brings them up again
      // through ShowMissionsChallenge.
      if (Modules::panelMissions) Modules::panelMissions->SetActive(false);
      if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
      if (Modules::gameGuide == "YES") {
        if (Modules::startViewOnline) {
          Modules::gameGuide = "NO";  // in memory only: an online race skips the guide
        } else {
          // The hoverbike is withheld while the guide is teaching the moves.
          SetAllowHoverbike(false);
          if (Modules::panelGameGuide) {
            Modules::panelGameGuide->SetActive(true);
            if (platform::engine::Object* guide = Modules::panelGameGuide->FindChild("TextGuide")) {
              if (auto* text = guide->GetComponent<platform::ui::Text>()) {
                text->SetText(meta::AllLanguages::Pick(meta::AllLanguages::playSwipeLeft, Modules::indexLanguage));
              }
            }
          }
          Modules::distanceEnemy = 2;
        }
      } else {
        ShowMissionsChallenge();
      }
    }
  }
  // The back key: the pause dialog in a run, the settings in the menu, nothing else here while a
  // dialog is open.
  if (platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape) && CheckNoMessageShow()) {
    // A time scale of zero means the game is already paused, so Escape does not ask for the pause
    // dialog a second time.
    if (Modules::statusGame == StatusGame::play && platform::engine::Time::TimeScale() > 0) {
      ButtonPauseClick();
    } else if (Modules::statusGame == StatusGame::menu && containUIMenu && containUIMenu->ActiveInHierarchy()) {
      ButtonSettingClick();
    }
  }
  InputKeys();
  // While paused the press under way is dropped, so a finger down during the pause never swipes after
  // it. Checked after the Escape key so that a press held into the pause is dropped in the same frame.
  if (platform::engine::Time::TimeScale() == 0) {
    // A false firstSwipe makes InputButtonStay return at once until a new press, and an empty
    // oldSwipe lets the next swipe count as the first of its press.
    firstSwipe = false;
    oldSwipe.clear();
  }
}

void PageMainGame::SetupCharacterPlay() {
  runner::HeroController* controller = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<runner::HeroController>() : nullptr;
  if (controller) {
    controller->SetupShowMenu(0);
    controller->ReStart();
  }
  if (createEnemyLeft) {
    if (auto* chaser = createEnemyLeft->GetComponent<track::EnemyController>()) {
      // The track's speed figure is handed over before ReStart, so the chaser restarts with it
      // already in place. Without a track component it keeps its own.
      if (auto* track = GetComponent<track::TerrainController>()) chaser->numEditSpeed = track->numEditSpeed;
      chaser->ReStart(false);
    }
  }
}

void PageMainGame::ButtonPauseClick() {
  // Checked here as well as on the button, because Escape calls this method directly. An online
  // race has no pause.
  if (Modules::startViewOnline || Modules::statusGame != StatusGame::play) return;
  if (!Modules::mesPauseGame) return;
  if (auto* pause = Modules::mesPauseGame->GetComponent<MessagePauseGame>()) pause->ShowMessageBox();
}
}  // namespace core
