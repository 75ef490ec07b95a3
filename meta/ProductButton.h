#pragma once
// A coin or key package on the shop's "BUY COINS" and "BUY KEYS" sections. It only presents the
// product: this build has no app store, so nothing is bought and the row's button says it is not
// on sale here.

#include "platform/engine/Behaviour.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

class ProductButton : public engine::Behaviour<ProductButton> {
 public:
  static constexpr const char* kClassName = "ProductButton";
  static void Register(engine::ClassBuilder<ProductButton>& b);

  void OnEnable() override;                    // the texts in the current language and fonts
  void UpdateData(std::string productName);    // no store: nothing to fetch
  void ButtonClick();                          // no store: the button only says so

  std::string Name;                            // the package's index into the package names, as text
  std::string productID;                       // "ProductCoinA" or "ProductKeyA"
  engine::Text *title = nullptr, *description = nullptr, *price = nullptr, *modification = nullptr,
               *textButton = nullptr;
  engine::Image *image = nullptr, *iconSale = nullptr;
  int packageIndex = 0;                        // entry of the package name list
  int amount = 0;                              // coins or keys in the package, as described
};
