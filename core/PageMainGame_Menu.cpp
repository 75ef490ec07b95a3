// The menu's texts and buttons: the pages and dialogs they open, and which of them this build has.

#include "core/ButtonStatus.h"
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
#include "platform/recorder/GameplayRecorder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string_view>

namespace core {
namespace {

// True when a component of `target` has the method `method`.
bool Answers(const platform::engine::Object* target, std::string_view method) {
  // A page or dialog that was never set answers no method, so its button counts as unavailable and
  // no caller needs its own null check.
  if (!target) return false;
  for (size_t i = 0; i < target->ComponentCount(); ++i) {
    // The lookup goes by name, and the names asked for dialogs are the same ones OpenDialog later
    // sends. If a dialog's method is renamed, both its button and its opening are lost unless the
    // strings here change with it.
    if (target->ComponentAt(i)->Class().FindMethod(method)) return true;
  }
  return false;
}

// Shows a dialog, lets it prepare itself with `prepare` and plays its opening.
void OpenDialog(platform::engine::Object* box, std::string_view prepare) {
  if (!box) return;
  // The dialog is made active first, prepared second and animated last, so its opening starts with
  // the contents already filled in.
  box->SetActive(true);
  // An empty name means there is nothing to send. The missions and challenge dialogs use this, and
  // their click handlers refresh the controller themselves after the opening.
  if (!prepare.empty()) box->SendMessage(prepare, {}, false);
  if (auto* animator = box->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
}

void ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

}  // namespace

void PageMainGame::ChangeAllLanguage() {
  meta::LanguageText::Set(textTapToPlay, meta::AllLanguages::menuTapToPlay, true);
  meta::LanguageText::Set(textButMission, meta::AllLanguages::menuMissions, true);
  meta::LanguageText::Set(textButChallenge, meta::AllLanguages::menuChallenge, true);
  meta::LanguageText::Set(textButTopRun, meta::AllLanguages::menuTopRun, true);
  meta::LanguageText::Set(textButHero, meta::AllLanguages::menuHero, true);
  meta::LanguageText::Set(textButShop, meta::AllLanguages::menuShop, true);
  meta::LanguageText::Set(textButOnline, meta::AllLanguages::menuOnline, true);
  meta::LanguageText::Set(textButRooms, meta::AllLanguages::roomTitle, true);
  meta::LanguageText::Set(textButApply, meta::AllLanguages::menuApply, true);
  meta::LanguageText::Set(textButCancel, meta::AllLanguages::menuCancel, true);
  meta::LanguageText::Set(textButUpVideo, meta::AllLanguages::menuUpVideo, true);
  meta::LanguageText::Set(textFindOpponents, meta::AllLanguages::menuFindOpponents, true);
  meta::LanguageText::Set(textTitleBonusFirst, meta::AllLanguages::playBonusTitle, true);
  meta::LanguageText::Set(textContentBonusFirst, meta::AllLanguages::playBonusContent, false);
  meta::LanguageText::Set(textButtonBonusFirst, meta::AllLanguages::playBonusButton, true);
  meta::LanguageText::Set(textNoteGetFree, meta::AllLanguages::menuGetFree, false);
  meta::LanguageText::Set(textButRate, meta::AllLanguages::menuButtonRate, true);
  meta::LanguageText::Set(textButShare, meta::AllLanguages::menuShare, true);
  meta::LanguageText::Set(textButInvite, meta::AllLanguages::menuInvite, true);
  // The note beside the record button depends on the recorder's state, so it has no fixed table
  // entry in this list. RefreshRecordControls picks its text again, now in the new language.
  RefreshRecordControls();
  meta::LanguageText::Set(textButGetSkis, meta::AllLanguages::menuGetHoverboard, true);
  meta::LanguageText::Set(textButGetKeys, meta::AllLanguages::menuGetKeys, true);
  // Only the font follows the language here; the words of this label and of the guide below are
  // left as they are. The guide's words are written when a run begins, in Update.
  meta::LanguageText::SetFont(textNeedKeys, true, Modules::indexLanguage);
  if (Modules::panelGameGuide) {
    if (platform::engine::Object* guide = Modules::panelGameGuide->FindChild("TextGuide")) {
      meta::LanguageText::SetFont(guide->GetComponent<platform::ui::Text>(), true, Modules::indexLanguage);
    }
  }
}

bool PageMainGame::PageAvailable(platform::engine::Object* page) {
  if (!page) return false;
  // A page normally keeps its controller on the child "MainCamera". A page without that child is
  // asked directly, so both layouts count as available when CallStart is found.
  platform::engine::Object* controller = page->FindChild("MainCamera");
  return Answers(controller ? controller : page, "CallStart");
}

// Decides which menu buttons are visible by testing whether their targets can really respond. With
// findOpponentsBox null, for example, Answers returns false and "Online" is hidden. Visibility is
// settled here, while whether a visible record button can be pressed is left to
// RefreshRecordControls.
void PageMainGame::UpdateMenuControls() {
  if (!containUIMenu) return;
  // The record buttons show wherever the game has its recorder; they are disabled while it cannot record.
  const bool recording = meta::Recorder::Instance != nullptr;
  // The conditions are evaluated once, while this table is built, and the loop then only applies
  // them. A new menu button needs its object name and its condition added here, or its visibility
  // is never updated by this method.
  const struct {
    const char* name;
    bool available;
  } controls[] = {
      {"Ranking", PageAvailable(containAchievement)},
      {"Hero", PageAvailable(containHeroConstruct)},
      {"Shop", PageAvailable(containShopItem)},
      {"Online", Answers(findOpponentsBox, "CallStart")},
      {"Rooms", Answers(networkBox, "CallStart")},
      {"FreeSkis", Answers(getSkisBox, "ShowMessageBox")},
      {"FreeKeys", Answers(getKeysBox, "ShowMessageBox")},
      {"Missions", missionsBox && GetComponentInChildren<meta::MissionsController>(true)},
      {"Challenge", challengeBox && GetComponentInChildren<meta::ChallengeController>(true)},
      {"Setting", Answers(mesSetting, "StartShowMessage")},
      {"Rate", Answers(rateBox, "StartShowMessage")},
      {"Share", Answers(shareFBBox, "StartShowMessage")},
      {"Invite", Answers(inviteFBBox, "StartShowMessage")},
      {"Record", recording},
      {"StopRecord", recording},
      {"ShareVideo", recording},
      {"RecordNote", recording},
  };
  for (const auto& control : controls) {
    // The name is searched below the menu's root, and a menu that lacks a button simply skips that
    // row.
    if (platform::engine::Object* button = containUIMenu->FindDescendant(control.name)) button->SetActive(control.available);
  }
  // The note about free keys and hoverboards goes with their buttons.
  if (platform::engine::Object* note = containUIMenu->FindDescendant("NoteGetFree")) {
    // Either dialog is enough to keep the note, since it speaks for both buttons.
    note->SetActive(Answers(getSkisBox, "ShowMessageBox") || Answers(getKeysBox, "ShowMessageBox"));
  }
  // Runs after the loop so that the enabled state, icon colour and note are brought up to date on
  // the buttons just shown.
  RefreshRecordControls();
}

// Polled by Update each frame. The recorder's change counter is compared with the last one seen,
// so the searches by name in RefreshRecordControls run only after a change.
void PageMainGame::FollowRecorder() {
  const meta::Recorder* recorder = meta::Recorder::Instance;
  if (!recorder || recorder->changes == recorderChangesSeen) return;
  RefreshRecordControls();
}

// Brings the record buttons, icon, share button and note in line with the recorder. It can be
// called at any time, since it reads the current state afresh and tolerates a menu or recorder
// that is not there.
void PageMainGame::RefreshRecordControls() {
  const meta::Recorder* recorder = meta::Recorder::Instance;
  // Storing the counter here, not in FollowRecorder, means a refresh from any caller also counts
  // as seen and is not repeated on the next frame.
  if (recorder) recorderChangesSeen = recorder->changes;
  const bool usable = recorder && recorder->isEnable;
  const auto& service = meta::Recorder::Service();
  // statusRecord is 0 for idle, 1 for recording and 2 for paused. If it says 2 but the service is
  // neither recording nor paused any more, it falls back to 0, so the next press of ButtonRecord
  // starts a new recording instead of trying to resume one that has ended.
  if (statusRecord != 0 && !(usable && (service.IsRecording() || service.IsPaused()))) statusRecord = 0;
  if (containUIMenu) {
    for (const char* name : {"Record", "StopRecord"}) {
      platform::engine::Object* button = containUIMenu->FindDescendant(name);
      auto* status = button ? button->GetComponent<ButtonStatus>() : nullptr;
      if (!status) continue;
      if (usable) status->Enable();
      else status->Disable();
    }
  }
  // Paused and idle share the stop colour; only status 1 gets the start colour. While the recorder
  // is unusable the icon keeps its last colour.
  if (imgRecordIcon && usable) imgRecordIcon->SetColor(statusRecord == 1 ? colorRecordStart : colorRecordStop);
  SetStatusButShareVideo(butShareVideo);
  platform::engine::Object* note = containUIMenu ? containUIMenu->FindDescendant("RecordNote") : nullptr;
  auto* text = note ? note->GetComponent<platform::ui::Text>() : nullptr;
  if (!text) return;
  // Being unavailable outranks an earlier failure, so only one message shows. With no recorder, or
  // with one that is enabled and has no failure, the note is emptied, which also clears an old
  // message.
  if (recorder && !recorder->isEnable) meta::LanguageText::Set(text, meta::AllLanguages::menuRecordUnavailable, false);
  else if (recorder && !recorder->lastFailure.empty()) meta::LanguageText::Set(text, meta::AllLanguages::menuRecordFailed, false);
  else text->SetText("");
}

void PageMainGame::ButtonRankingClick() {
  ButtonSound();
  // Cleared before the page opens, so the page already finds it false while it is opening.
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
  // The totals are asked for after the page has been opened. Unlike PageAvailable there is no
  // fallback to the page itself: without a "MainCamera" child the shop opens and no message is
  // sent.
  if (platform::engine::Object* controller = containShopItem ? containShopItem->FindChild("MainCamera") : nullptr) {
    controller->SendMessage("UpdateTotalCoinKey", {}, false);
  }
}

void PageMainGame::ButtonOnlineClick() {
  ButtonSound();
  OpenDialog(findOpponentsBox, "CallStart");
}

void PageMainGame::ButtonRoomsClick() {
  ButtonSound();
  OpenDialog(networkBox, "CallStart");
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
  // The controller is looked up from this page, not from missionsBox, which is why
  // UpdateMenuControls demands both before it shows the button.
  if (auto* missions = GetComponentInChildren<meta::MissionsController>(true)) missions->UpdateLanguage();
}

void PageMainGame::ButtonChallengeClick() {
  ButtonSound();
  OpenDialog(challengeBox, "");
  if (auto* challenge = GetComponentInChildren<meta::ChallengeController>(true)) challenge->UpdateLanguage();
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
  // The dialog comes up only while CheckReceivedFB is false; after that a press goes directly to
  // sharing.
  if (!Modules::CheckReceivedFB()) OpenDialog(shareFBBox, "StartShowMessage");
  else Modules::ClickShareFB();
}

void PageMainGame::ButtonInviteFacebook() {
  ButtonSound();
  OpenDialog(inviteFBBox, "StartShowMessage");
}

// One button cycles through start, pause and resume: statusRecord goes 0 to 1, then alternates
// between 2 and 1. Each step is taken only if the recorder accepts it, so the status never runs
// ahead of what the recorder reported.
void PageMainGame::ButtonRecord() {
  ButtonSound();
  meta::Recorder* recorder = meta::Recorder::Instance;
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
    // A refused call lands here, leaving status and icon as they were, so the next press tries the
    // same step again.
    return;
  }
  if (imgRecordIcon) imgRecordIcon->SetColor(recordingNow ? colorRecordStart : colorRecordStop);
}

void PageMainGame::ButtonUploadVideo() {
  ButtonSound();
  if (!meta::Recorder::Instance || !meta::Recorder::Instance->isAvailableVideo) {
    // With no video to share, the press only redraws the share button to match the present state.
    SetStatusButShareVideo(butShareVideo);
    return;
  }
  // A refused share keeps the status. After an accepted one it returns to 0, so the next press of
  // ButtonRecord starts a new recording rather than pausing or resuming.
  if (!meta::Recorder::Instance->ShareRecord()) return;
  statusRecord = 0;
  if (imgRecordIcon) imgRecordIcon->SetColor(colorRecordStop);
}
}  // namespace core
