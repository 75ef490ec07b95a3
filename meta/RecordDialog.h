#pragma once
// What the missions and the challenge dialogs share: a record handed out by the game's web service
// (one line of fields separated by ";"), fetched when none is in use, offered, accepted or given up.
// `Self` names its record's fields in the game's record and shows a record's contents:
//   static std::string& RecordUse(); static std::string& RecordNew(); static const std::string& RecordOld();
//   static bool& AutoGet(); static std::string CheckRecord(const std::string&); static const char* Table();
//   static const std::string& Link(); static void SaveRecord(); static void ResetRecord();
//   static const TextList& TitleTexts(), InfoTexts(), NoteTexts(), NoContentTexts();
//   void SetValueContent(const std::string& record);

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <memory>
#include <string>

namespace meta {
template <class Self>
class RecordDialog : public platform::engine::Behaviour<Self> {
 public:
  RecordDialog() = default;
  // A copy takes the settings and references; it has its own HTTP client and no fetch under way.
  RecordDialog(const RecordDialog& other)
      : platform::engine::Behaviour<Self>(other),
        messageBox(other.messageBox),
        parentContent(other.parentContent),
        imageButApplyCancel(other.imageButApplyCancel),
        colorApply(other.colorApply),
        colorCancel(other.colorCancel),
        requestTime(other.requestTime),
        maxTime(other.maxTime),
        textTitle(other.textTitle),
        textInfo(other.textInfo),
        textNote(other.textNote),
        textNoContent(other.textNoContent),
        textApplyCancel(other.textApplyCancel) {}

  static void RegisterShared(platform::engine::ClassBuilder<Self>& b) {
    using Call = void (Self::*)();
    b.Method("StartShowMessage", static_cast<void (Self::*)(bool)>(&RecordDialog::StartShowMessage));
    b.Method("UpdateLanguage", static_cast<Call>(&RecordDialog::UpdateLanguage));
    b.Method("HandleFailLoad", static_cast<Call>(&RecordDialog::HandleFailLoad));
    b.Method("ButtonCloseClick", static_cast<Call>(&RecordDialog::ButtonCloseClick));
    b.Method("ButtonApplyCancelClick", static_cast<Call>(&RecordDialog::ButtonApplyCancelClick));
    b.Ref("messageBox", static_cast<platform::engine::Object* Self::*>(&RecordDialog::messageBox));
    b.Ref("parentContent", static_cast<platform::engine::Object* Self::*>(&RecordDialog::parentContent));
    b.Ref("imageButApplyCancel", static_cast<platform::ui::Image* Self::*>(&RecordDialog::imageButApplyCancel));
    b.Field("colorApply", static_cast<platform::engine::Color Self::*>(&RecordDialog::colorApply));
    b.Field("colorCancel", static_cast<platform::engine::Color Self::*>(&RecordDialog::colorCancel));
    b.Field("requestTime", static_cast<float Self::*>(&RecordDialog::requestTime));
    b.Field("maxTime", static_cast<float Self::*>(&RecordDialog::maxTime));
    for (auto [name, member] : {std::pair{"textTitle", &RecordDialog::textTitle}, {"textInfo", &RecordDialog::textInfo},
                                {"textNote", &RecordDialog::textNote}, {"textNoContent", &RecordDialog::textNoContent},
                                {"textApplyCancel", &RecordDialog::textApplyCancel}}) {
      b.Ref(name, static_cast<platform::ui::Text* Self::*>(member));
    }
  }

  void Update() override { http.Poll(); }

  // Prepares the dialog: the record in use, or a fetch when there is none.
  void StartShowMessage(bool updateLanguages) {
    if (updateLanguages) UpdateLanguage();
    HandleFailLoad();
    if (Self::RecordUse().empty()) {
      Fetch();
      return;
    }
    Self::AutoGet() = false;
    ShowContent(Self::RecordUse());
    SetButton(AllLanguages::menuCancel, colorCancel);
    Self::ResetRecord();
  }

  void UpdateLanguage() {
    LanguageText::Set(textTitle, Self::TitleTexts(), true);
    LanguageText::Set(textInfo, Self::InfoTexts(), false);
    LanguageText::Set(textNote, Self::NoteTexts(), false);
    LanguageText::Set(textNoContent, Self::NoContentTexts(), true);
    LanguageText::Set(textApplyCancel, Self::RecordUse().empty() ? AllLanguages::menuApply : AllLanguages::menuCancel, true);
  }

  // The no-content look.
  void HandleFailLoad() {
    SetButton(AllLanguages::menuApply, colorApply);
    if (textNoContent) textNoContent->GetObject().SetActive(true);
    if (parentContent) parentContent->SetActive(false);
  }

  void ButtonCloseClick() {
    Self::SaveRecord();
    core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
    if (messageBox) {
      if (auto* animator = messageBox->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
    }
  }

  // Cancel gives the record up and fetches another; Apply takes the offered record, or closes the
  // dialog when nothing is offered. The button's own text tells which it is, in any language.
  void ButtonApplyCancelClick() {
    core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
    const std::string shown = textApplyCancel ? textApplyCancel->GetText() : "";
    const auto& cancel = AllLanguages::menuCancel;
    if (std::find(cancel.begin(), cancel.end(), shown) != cancel.end()) {
      SetButton(AllLanguages::menuApply, colorApply);
      Self::RecordUse().clear();
      Self::SaveRecord();
      Fetch();
    } else if (textNoContent && !textNoContent->GetObject().ActiveSelf()) {
      TakeOffered();
    } else {
      ButtonCloseClick();
    }
  }

  // What a finished fetch does with the service's reply ("" when the request failed): a record is
  // offered (and taken at once while AutoGet holds); anything else leaves the no-content look and
  // the records as they were.
  void HandleReply(const std::string& reply) {
    if (!IsReceived(reply)) {
      HandleFailLoad();
      return;
    }
    Self::RecordNew() = reply;
    ShowContent(reply);
    SetButton(AllLanguages::menuApply, colorApply);
    if (Self::AutoGet()) TakeOffered();
  }

  // Accepts the record last received from the service.
  void TakeOffered() {
    SetButton(AllLanguages::menuCancel, colorCancel);
    Self::RecordUse() = Self::RecordNew();
    Self::SaveRecord();
    Self::ResetRecord();
    Self::AutoGet() = false;
  }

  // A reply is a record when it passes the record's checks and is new. The service writes its own
  // day (UTC) into every record, so each of its days brings a new text: the service's clock decides
  // when the next record comes, and the one last completed is never taken twice, whichever day the
  // device's calendar shows.
  static bool IsReceived(const std::string& reply) {
    if (reply.empty() || reply == "null") return false;
    if (const std::string why = Self::CheckRecord(reply); !why.empty()) {
      platform::base::LogF(platform::base::LogLevel::Warning, "%s: the service's record is refused: %s", Self::kClassName,
                     why.c_str());
      return false;
    }
    return reply != Self::RecordOld();
  }

  platform::engine::Object* messageBox = nullptr;
  platform::engine::Object* parentContent = nullptr;
  platform::ui::Image* imageButApplyCancel = nullptr;
  platform::engine::Color colorApply{0.3f, 0.8f, 0.3f, 1};
  platform::engine::Color colorCancel{0.9f, 0.4f, 0.2f, 1};
  float requestTime = 0.1f;
  float maxTime = 10;
  platform::ui::Text *textTitle = nullptr, *textInfo = nullptr, *textNote = nullptr, *textNoContent = nullptr,
               *textApplyCancel = nullptr;

 private:
  void SetButton(const std::vector<std::string>& texts, platform::engine::Color color) {
    LanguageText::Set(textApplyCancel, texts, true);
    if (imageButApplyCancel) imageButApplyCancel->SetColor(color);
  }

  void ShowContent(const std::string& record) {
    if (textNoContent) textNoContent->GetObject().SetActive(false);
    if (parentContent) parentContent->SetActive(true);
    static_cast<Self*>(this)->SetValueContent(record);
  }

  void Fetch() {
    if (fetching) return;  // one fetch at a time: the running one will answer
    fetching = true;
    this->StartRoutine(GetValue());
  }

  // Posts the form, polls every requestTime for up to maxTime, then waits as long as the reply takes.
  platform::engine::Routine GetValue() {
    auto request = http.PostForm(Self::Link(), {{"table", Self::Table()}});
    float elapsed = 0;
    while (!request->IsDone() && elapsed < maxTime) {
      elapsed += requestTime;
      co_await platform::engine::WaitSeconds{requestTime};
    }
    co_await platform::engine::WaitFor(request);
    fetching = false;
    HandleReply(request->HasError() ? std::string() : request->Text());
  }

  platform::net::HttpClient http;
  bool fetching = false;
};
}  // namespace meta
