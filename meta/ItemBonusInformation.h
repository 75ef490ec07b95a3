#pragma once
// What a reward template of the mystery box pays: its kind, the entry of the reward name and
// description lists it shows, and the range the amount is drawn from (both ends included).

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"

namespace meta {
class ItemBonusInformation : public platform::engine::Behaviour<ItemBonusInformation> {
 public:
  static constexpr const char* kClassName = "ItemBonusInformation";
  static void Register(platform::engine::ClassBuilder<ItemBonusInformation>& b);

  int codeItem = 0;              // the reward kind: 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters
  int indexInfo = 0;             // entry of otherNameItemBonus and otherInfoItemBonus
  platform::engine::Vector2 valueItem{1, 1};  // smallest and largest amount
};
}  // namespace meta
