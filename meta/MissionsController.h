#pragma once
// The missions dialog: the mission in use (an item kind to pick up a number of times in one run,
// and its reward), or the day's mission offered by the web service.

#include "meta/RecordDialog.h"
#include "meta/ServiceRecordCheck.h"

namespace meta {
class MissionsController : public RecordDialog<MissionsController> {
 public:
  static constexpr const char* kClassName = "MissionsController";
  static void Register(platform::engine::ClassBuilder<MissionsController>& b);

  // Fields 2 to 5: the item kind, how many to pick up, the reward kind and its amount.
  void SetValueContent(const std::string& record);
  void GetNewMissions() { TakeOffered(); }

  platform::ui::Image* iconRequire = nullptr;
  platform::ui::Image* iconResult = nullptr;
  platform::ui::Text* numRequire = nullptr;
  platform::ui::Text* numResult = nullptr;

  static std::string& RecordUse() { return core::Modules::dataMissionsUse; }
  static std::string& RecordNew() { return core::Modules::dataMissionsNew; }
  static const std::string& RecordOld() { return core::Modules::dataMissionsOld; }
  static bool& AutoGet() { return core::Modules::autoGetMissions; }
  static std::string CheckRecord(const std::string& record) { return ServiceRecordCheck::CheckMission(record); }
  static const char* Table() { return "MissionsQadu"; }
  static const std::string& Link() { return core::Modules::linkGetMissions; }
  static void SaveRecord() { core::Modules::SaveDataMissions(); }
  static void ResetRecord() { core::Modules::ResetMissions(); }
  static const AllLanguages::TextList& TitleTexts() { return AllLanguages::menuMissions; }
  static const AllLanguages::TextList& InfoTexts() { return AllLanguages::menuTitleMissions; }
  static const AllLanguages::TextList& NoteTexts() { return AllLanguages::menuNoteMissions; }
  static const AllLanguages::TextList& NoContentTexts() { return AllLanguages::menuNoMissions; }
};
}  // namespace meta
