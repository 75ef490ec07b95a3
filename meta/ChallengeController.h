#pragma once
// The challenge dialog: the challenge in use (a word whose letters are picked up in order in one
// run), or the day's challenge offered by the web service. The reward is not shown.

#include "meta/RecordDialog.h"
#include "meta/ServiceRecordCheck.h"

class ChallengeController : public RecordDialog<ChallengeController> {
 public:
  static constexpr const char* kClassName = "ChallengeController";
  static void Register(engine::ClassBuilder<ChallengeController>& b);

  // Field 2 is the word.
  void SetValueContent(const std::string& record);
  void GetNewChallenge() { TakeOffered(); }

  engine::Text* textValueText = nullptr;

  static std::string& RecordUse() { return Modules::dataChallengeUse; }
  static std::string& RecordNew() { return Modules::dataChallengeNew; }
  static const std::string& RecordOld() { return Modules::dataChallengeOld; }
  static bool& AutoGet() { return Modules::autoGetChallenge; }
  static std::string CheckRecord(const std::string& record) { return ServiceRecordCheck::CheckChallenge(record); }
  static const char* Table() { return "ChallengeQadu"; }
  static const std::string& Link() { return Modules::linkGetChallenge; }
  static void SaveRecord() { Modules::SaveDataChallenge(); }
  static void ResetRecord() { Modules::ResetChallenge(); }
  static const AllLanguages::TextList& TitleTexts() { return AllLanguages::menuChallenge; }
  static const AllLanguages::TextList& InfoTexts() { return AllLanguages::menuTitleChallenge; }
  static const AllLanguages::TextList& NoteTexts() { return AllLanguages::menuNoteChallenge; }
  static const AllLanguages::TextList& NoContentTexts() { return AllLanguages::menuNoChallenge; }
};
