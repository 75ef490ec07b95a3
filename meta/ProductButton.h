#pragma once
// A coin or key package on the shop's "BUY COINS" and "BUY KEYS" sections. It only presents the
// product: this build has no app store, so nothing is bought and the row's button says it is not
// on sale here.

#include "platform/engine/Behaviour.h"

#include <string>

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace meta {
class ProductButton : public platform::engine::Behaviour<ProductButton> {
 public:
  static constexpr const char* kClassName = "ProductButton";
  static void Register(platform::engine::ClassBuilder<ProductButton>& b);

  void OnEnable() override;                    // the texts in the current language and fonts
  void UpdateData(std::string productName);    // no store: nothing to fetch
  void ButtonClick();                          // no store: the button only says so

  std::string Name;                            // the package's index into the package names, as text
  std::string productID;                       // "ProductCoinA" or "ProductKeyA"
  platform::ui::Text *title = nullptr, *description = nullptr, *price = nullptr, *modification = nullptr,
               *textButton = nullptr;
  platform::ui::Image *image = nullptr, *iconSale = nullptr;
  int packageIndex = 0;                        // entry of the package name list
  int amount = 0;                              // coins or keys in the package, as described
};
}  // namespace meta
