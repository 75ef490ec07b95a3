#pragma once
// The buy button of an upgrade row. A press pays the row's price for the next level when the coins
// cover it and the level is below the top, saves both and refreshes the row; otherwise the row's note
// says why in red for a second ("Not enough coin" first, then "Maximum level") and nothing is charged.
// The price is the number its row holds, never read back from the label.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

#include <string>

namespace platform::ui {
class Text;
}  // namespace platform::ui
namespace meta {
class UpgradesController;

class ButtonUpgradesItem : public platform::engine::Behaviour<ButtonUpgradesItem> {
 public:
  static constexpr const char* kClassName = "ButtonUpgradesItem";
  static void Register(platform::engine::ClassBuilder<ButtonUpgradesItem>& b);

  void Awake() override;                   // keeps the note's own colour
  void ButtonClick();
  void ShowError(std::string errorData);   // the note in red for 1 s instead of the progress bar
  void ReturnValueTotal();                 // the progress bar back, the note emptied

  int codeItem = 0;
  platform::engine::Object* progressBox = nullptr;   // holds the progress bar
  platform::ui::Text* textCost = nullptr;
  platform::ui::Text* textNote = nullptr;
  platform::ui::Text* textCoin = nullptr;        // the page's coin counter
  platform::engine::Color colorError{1, 0, 0, 1};
  platform::engine::Color originColorNote{1, 1, 1, 1};

 private:
  UpgradesController* Row() const;         // the row this button buys for
};
}  // namespace meta
