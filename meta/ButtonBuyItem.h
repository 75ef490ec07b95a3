#pragma once
// The buy button of a consumable row. Hoverboards, head starts and score boosters: one more for the
// row's price while the stock is below its limit, the new total on the note. The chest box: the price
// paid, the box page opens on one box and comes back to the shop. Too few coins or a full stock put
// the reason on the note in red for a second; nothing is charged. The price is a number of the row
// (scene data) that the cost label shows; a price of 0 or less sells nothing.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

#include <string>
#include <vector>

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace meta {
class ButtonBuyItem : public platform::engine::Behaviour<ButtonBuyItem> {
 public:
  static constexpr const char* kClassName = "ButtonBuyItem";
  static void Register(platform::engine::ClassBuilder<ButtonBuyItem>& b);

  void Awake() override;      // keeps the note's own colour and shows the price
  void ButtonClick();
  void ReturnValueTotal();    // the row's normal note back in its own colour

  int codeItem = 0;
  int price = 0;              // coins for one
  platform::ui::Text* textCost = nullptr;
  platform::ui::Text* textNote = nullptr;
  platform::ui::Text* textCoin = nullptr;  // the page's coin counter
  platform::engine::Color colorNotCoin{1, 0, 0, 1};
  platform::engine::Color originColorNote{1, 1, 1, 1};

 private:
  void ShowError(const std::vector<std::string>& message);
  void OpenChestBox();
};
}  // namespace meta
