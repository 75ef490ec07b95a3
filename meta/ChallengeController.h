#pragma once
// The challenge dialog: the challenge in use (a word whose letters are picked up in order in one
// run), or the day's challenge offered by the web service. The reward is not shown.

#include "meta/RecordDialog.h"
#include "meta/ServiceRecordCheck.h"

namespace meta {
class ChallengeController : public RecordDialog<ChallengeController> {
 public:
  static constexpr const char* kClassName = "ChallengeController";
  static void Register(platform::engine::ClassBuilder<ChallengeController>& b);

  // Field 2 is the word.
  void SetValueContent(const std::string& record);
  void GetNewChallenge() { TakeOffered(); }

  platform::ui::Text* textValueText = nullptr;

  static std::string& RecordUse() { return core::Modules::dataChallengeUse; }
  static std::string& RecordNew() { return core::Modules::dataChallengeNew; }
  static const std::string& RecordOld() { return core::Modules::dataChallengeOld; }
  static bool& AutoGet() { return core::Modules::autoGetChallenge; }
  static std::string CheckRecord(const std::string& record) { return ServiceRecordCheck::CheckChallenge(record); }
  static const char* Table() { return "ChallengeQadu"; }
  static const std::string& Link() { return core::Modules::linkGetChallenge; }
  static void SaveRecord() { core::Modules::SaveDataChallenge(); }
  static void ResetRecord() { core::Modules::ResetChallenge(); }
  static const AllLanguages::TextList& TitleTexts() { return AllLanguages::menuChallenge; }
  static const AllLanguages::TextList& InfoTexts() { return AllLanguages::menuTitleChallenge; }
  static const AllLanguages::TextList& NoteTexts() { return AllLanguages::menuNoteChallenge; }
  static const AllLanguages::TextList& NoContentTexts() { return AllLanguages::menuNoChallenge; }
};
}  // namespace meta
