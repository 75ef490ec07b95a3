#pragma once
// The checks a mission or challenge record from the web service passes before the game offers it:
// the right number of fields, numbers written as plain digits, an item kind and letters the scene's
// catalogues can show, a known reward kind, and counts and amounts a player could be paid. Fields
// 0 and 1 are the service's own and only have to be there.

#include <string>

namespace meta {
class ServiceRecordCheck {
 public:
  // Empty when the record can be offered, else why not (for the log).
  static std::string CheckMission(const std::string& record);
  static std::string CheckChallenge(const std::string& record);

  static constexpr int kMostItems = 1000;  // mission items asked for in one run
  static constexpr size_t kLongestWord = 16;
  static int MostOfKind(int rewardKind);  // the largest amount a reward of that kind may pay; -1 for an unknown kind
};
}  // namespace meta
