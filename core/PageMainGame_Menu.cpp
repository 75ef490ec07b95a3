// The menu's texts and buttons: the pages and dialogs they open, and which of them this build has.

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "meta/AllLanguages.h"
#include "meta/ChallengeController.h"
#include "meta/LanguageText.h"
#include "meta/MissionsController.h"
#include "meta/Recorder.h"
#include "platform/animation/Animator.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string_view>

namespace {

// True when a component of `target` has the method `method`.
bool Answers(const engine::Object* target, std::string_view method) {
  if (!target) return false;
  for (size_t i = 0; i < target->ComponentCount(); ++i) {
    if (target->ComponentAt(i)->Class().FindMethod(method)) return true;
  }
  return false;
}

// Shows a dialog, lets it prepare itself with `prepare` and plays its opening.
void OpenDialog(engine::Object* box, std::string_view prepare) {
  if (!box) return;
  box->SetActive(true);
  if (!prepare.empty()) box->SendMessage(prepare, {}, false);
  if (auto* animator = box->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
}

void ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

}  // namespace

void PageMainGame::ChangeAllLanguage() {
  LanguageText::Set(textTapToPlay, AllLanguages::menuTapToPlay, true);
  LanguageText::Set(textButMission, AllLanguages::menuMissions, true);
  LanguageText::Set(textButChallenge, AllLanguages::menuChallenge, true);
  LanguageText::Set(textButTopRun, AllLanguages::menuTopRun, true);
  LanguageText::Set(textButHero, AllLanguages::menuHero, true);
  LanguageText::Set(textButShop, AllLanguages::menuShop, true);
  LanguageText::Set(textButOnline, AllLanguages::menuOnline, true);
  LanguageText::Set(textButApply, AllLanguages::menuApply, true);
  LanguageText::Set(textButCancel, AllLanguages::menuCancel, true);
  LanguageText::Set(textButUpVideo, AllLanguages::menuUpVideo, true);
  LanguageText::Set(textFindOpponents, AllLanguages::menuFindOpponents, true);
  LanguageText::Set(textTitleBonusFirst, AllLanguages::playBonusTitle, true);
  LanguageText::Set(textContentBonusFirst, AllLanguages::playBonusContent, false);
  LanguageText::Set(textButtonBonusFirst, AllLanguages::playBonusButton, true);
  LanguageText::Set(textNoteGetFree, AllLanguages::menuGetFree, false);
  LanguageText::Set(textButRate, AllLanguages::menuButtonRate, true);
  LanguageText::Set(textButShare, AllLanguages::menuShare, true);
  LanguageText::Set(textButInvite, AllLanguages::menuInvite, true);
  LanguageText::Set(textButGetSkis, AllLanguages::menuGetHoverboard, true);
  LanguageText::Set(textButGetKeys, AllLanguages::menuGetKeys, true);
  LanguageText::SetFont(textNeedKeys, true, Modules::indexLanguage);
  if (Modules::panelGameGuide) {
    if (engine::Object* guide = Modules::panelGameGuide->FindChild("TextGuide")) {
      LanguageText::SetFont(guide->GetComponent<engine::Text>(), true, Modules::indexLanguage);
    }
  }
}

bool PageMainGame::PageAvailable(engine::Object* page) {
  if (!page) return false;
  engine::Object* controller = page->FindChild("MainCamera");
  return Answers(controller ? controller : page, "CallStart");
}

void PageMainGame::UpdateMenuControls() {
  if (!containUIMenu) return;
  const bool recording = Recorder::Instance && Recorder::Instance->isEnable;
  const struct {
    const char* name;
    bool available;
  } controls[] = {
      {"Ranking", PageAvailable(containAchievement)},
      {"Hero", PageAvailable(containHeroConstruct)},
      {"Shop", PageAvailable(containShopItem)},
      {"Online", Answers(findOpponentsBox, "CallStart")},
      {"FreeSkis", Answers(getSkisBox, "ShowMessageBox")},
      {"FreeKeys", Answers(getKeysBox, "ShowMessageBox")},
      {"Missions", missionsBox && GetComponentInChildren<MissionsController>(true)},
      {"Challenge", challengeBox && GetComponentInChildren<ChallengeController>(true)},
      {"Setting", Answers(mesSetting, "StartShowMessage")},
      {"Rate", Answers(rateBox, "StartShowMessage")},
      {"Share", Answers(shareFBBox, "StartShowMessage")},
      {"Invite", Answers(inviteFBBox, "StartShowMessage")},
      {"Record", recording},
      {"StopRecord", recording},
      {"ShareVideo", recording},
  };
  for (const auto& control : controls) {
    if (engine::Object* button = containUIMenu->FindDescendant(control.name)) button->SetActive(control.available);
  }
  // The note about free keys and hoverboards goes with their buttons.
  if (engine::Object* note = containUIMenu->FindDescendant("NoteGetFree")) {
    note->SetActive(Answers(getSkisBox, "ShowMessageBox") || Answers(getKeysBox, "ShowMessageBox"));
  }
}

void PageMainGame::ButtonRankingClick() {
  ButtonSound();
  Modules::showScorePlay = false;
  Modules::OpenPage(containAchievement);
}

void PageMainGame::ButtonHeroClick() {
  ButtonSound();
  Modules::OpenPage(containHeroConstruct);
}

void PageMainGame::ButtonShopClick() {
  ButtonSound();
  Modules::OpenPage(containShopItem);
  if (engine::Object* controller = containShopItem ? containShopItem->FindChild("MainCamera") : nullptr) {
    controller->SendMessage("UpdateTotalCoinKey", {}, false);
  }
}

void PageMainGame::ButtonOnlineClick() {
  ButtonSound();
  OpenDialog(findOpponentsBox, "CallStart");
}

void PageMainGame::ButtonSkisMenuClick() {
  ButtonSound();
  OpenDialog(getSkisBox, "ShowMessageBox");
}

void PageMainGame::ButtonKeyMenuClick() {
  ButtonSound();
  OpenDialog(getKeysBox, "ShowMessageBox");
}

void PageMainGame::ButtonMissionsClick() {
  ButtonSound();
  OpenDialog(missionsBox, "");
  if (auto* missions = GetComponentInChildren<MissionsController>(true)) missions->UpdateLanguage();
}

void PageMainGame::ButtonChallengeClick() {
  ButtonSound();
  OpenDialog(challengeBox, "");
  if (auto* challenge = GetComponentInChildren<ChallengeController>(true)) challenge->UpdateLanguage();
}

void PageMainGame::ButtonSettingClick() {
  ButtonSound();
  OpenDialog(mesSetting, "StartShowMessage");
}

void PageMainGame::ButtonRateClick() {
  ButtonSound();
  OpenDialog(rateBox, "StartShowMessage");
}

void PageMainGame::ButtonShareFacebook() {
  ButtonSound();
  if (!Modules::CheckReceivedFB()) OpenDialog(shareFBBox, "StartShowMessage");
  else Modules::ClickShareFB();
}

void PageMainGame::ButtonInviteFacebook() {
  ButtonSound();
  OpenDialog(inviteFBBox, "StartShowMessage");
}

void PageMainGame::ButtonRecord() {
  ButtonSound();
  Recorder* recorder = Recorder::Instance;
  if (!recorder) return;
  bool recordingNow = false;
  if (statusRecord == 0 && recorder->StartRecord()) {
    statusRecord = 1;
    recordingNow = true;
  } else if (statusRecord == 1 && recorder->PauseRecord()) {
    statusRecord = 2;
  } else if (statusRecord == 2 && recorder->ResumeRecord()) {
    statusRecord = 1;
    recordingNow = true;
  } else {
    return;
  }
  if (imgRecordIcon) imgRecordIcon->SetColor(recordingNow ? colorRecordStart : colorRecordStop);
}

void PageMainGame::ButtonUploadVideo() {
  ButtonSound();
  if (!Recorder::Instance || !Recorder::Instance->isAvailableVideo) {
    SetStatusButShareVideo(butShareVideo);
    return;
  }
  if (!Recorder::Instance->ShareRecord()) return;
  statusRecord = 0;
  if (imgRecordIcon) imgRecordIcon->SetColor(colorRecordStop);
}
