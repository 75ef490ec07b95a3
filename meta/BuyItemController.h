#pragma once
// The label of a consumable row of the shop: by codeItem (0 coins, 1 keys, 2 hoverboards, 3 chest
// box, 4 head starts, 5 score boosters) "Total: N" with what the player holds, or for the chest box
// the note about its use. Also the one place that knows which counter, limit and save each code has.

#include "platform/engine/Behaviour.h"

#include <string>

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace meta {
class BuyItemController : public platform::engine::Behaviour<BuyItemController> {
 public:
  static constexpr const char* kClassName = "BuyItemController";
  static void Register(platform::engine::ClassBuilder<BuyItemController>& b);

  enum Code { kCoins = 0, kKeys = 1, kHoverboards = 2, kChestBox = 3, kHeadStarts = 4, kScoreBoosters = 5 };

  void Awake() override;  // the label is written as soon as the row exists
  void LoadDataNow();

  static int* CountOf(int codeItem);     // the counter a code shows, nullptr for the chest box and others
  static int LimitOf(int codeItem);      // the stock a purchase may reach; 0: not sold by the piece
  static void SaveCount(int codeItem);
  static std::string NormalNote(int codeItem);  // "Total: N", or the chest box's note

  int codeItem = 0;
  platform::ui::Text* textTotal = nullptr;
};
}  // namespace meta
