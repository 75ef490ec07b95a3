#pragma once
// One upgrade row of the shop: the power-up it lengthens (codeItem 0 jetpack, 1 sneakers, 2 magnet,
// 3 multiplier, 4 hoverbike, 5 hoverboard), the price of its next level and a fill showing the level
// reached out of Modules::maxLevelItem. The price is kept here as a number; the label only shows it.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace meta {
class UpgradesController : public platform::engine::Behaviour<UpgradesController> {
 public:
  static constexpr const char* kClassName = "UpgradesController";
  static void Register(platform::engine::ClassBuilder<UpgradesController>& b);

  void Awake() override;  // the row shows its level and price as soon as it exists
  void LoadDataNow();     // price and fill from the saved level

  // The next level's price from `level`: 250 x 2^(level + 1), never above maxCost.
  static int Price(int level, float maxCost);
  static int* LevelOf(int codeItem);   // the level field of an upgrade code, nullptr for another code
  static void SaveLevel(int codeItem); // saves that level

  int codeItem = 0;
  platform::ui::Image* progressBox = nullptr;  // its fill shows the level
  platform::ui::Text* textCost = nullptr;
  platform::ui::Text* textNote = nullptr;
  float maxCost = 256000;
  int price = 0;                          // what the next level costs, as shown
};
}  // namespace meta
