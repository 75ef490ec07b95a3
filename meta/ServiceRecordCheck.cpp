#include "meta/ServiceRecordCheck.h"

#include "core/ListChallengeClass.h"
#include "core/Modules.h"

#include <vector>

namespace meta {
namespace {

constexpr size_t kMostDigits = 7;  // no whole number the records carry is longer, so none overflows

// Plain digits only: the game reads numbers without a sign or any other check.
bool ReadNumber(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.size() > kMostDigits) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  out = core::Modules::IntParseFast(text);
  return out >= low && out <= high;
}

bool IsCatalogueLetter(const std::string& letter) {
  for (const core::ListChallengeClass& entry : core::Modules::listChallenge) {
    if (entry.value == letter) return true;
  }
  return false;
}

std::string FieldCount(const std::vector<std::string>& fields, size_t wanted) {
  return "it has " + std::to_string(fields.size()) + " fields, not " + std::to_string(wanted);
}

}  // namespace

int ServiceRecordCheck::MostOfKind(int rewardKind) {
  switch (rewardKind) {
    case 0: return 1000000;                  // coins
    case 1: return 10000;                    // keys
    case 2: return core::Modules::maxHoverboard;   // the stocks are capped when paid: more is no reward
    case 3: return core::Modules::maxHeadstart;
    case 4: return core::Modules::maxScorebooster;
    default: return -1;
  }
}

std::string ServiceRecordCheck::CheckMission(const std::string& record) {
  const auto f = core::Modules::SplitList(record);
  if (f.size() != 6) return FieldCount(f, 6);
  int kind = 0, count = 0, reward = 0, amount = 0;
  if (!ReadNumber(f[2], 0, static_cast<int>(core::Modules::listMissions.size()) - 1, kind)) {
    return "its item kind is not one of the " + std::to_string(core::Modules::listMissions.size()) + " the game has";
  }
  if (!ReadNumber(f[3], 1, kMostItems, count)) return "its item count is not 1 to " + std::to_string(kMostItems);
  if (!ReadNumber(f[4], 0, 4, reward)) return "its reward kind is not 0 to 4";
  if (!ReadNumber(f[5], 1, MostOfKind(reward), amount)) {
    return "its reward is not 1 to " + std::to_string(MostOfKind(reward));
  }
  return {};
}

std::string ServiceRecordCheck::CheckChallenge(const std::string& record) {
  const auto f = core::Modules::SplitList(record);
  if (f.size() != 5) return FieldCount(f, 5);
  const std::string& word = f[2];
  if (word.empty() || word.size() > kLongestWord) return "its word is not 1 to " + std::to_string(kLongestWord) + " letters";
  for (char c : word) {
    if (!IsCatalogueLetter(std::string(1, c))) return "its word has a letter the road cannot show";
  }
  int reward = 0, low = 0, high = 0;
  if (!ReadNumber(f[3], 0, 4, reward)) return "its reward kind is not 0 to 4";
  const auto range = core::Modules::SplitList(f[4], ',');
  // An amount is drawn from [min, max): max may be one above the most the kind pays.
  const int most = MostOfKind(reward);
  if (range.size() != 2 || !ReadNumber(range[0], 1, most, low) || !ReadNumber(range[1], low + 1, most + 1, high)) {
    return "its reward range is not min,max with 1 <= min < max <= " + std::to_string(most + 1);
  }
  return {};
}
}  // namespace meta
