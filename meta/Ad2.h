#pragma once
// An ad button whose rewarded ad pays 5 hoverboards, up to the stock's limit.

#include "meta/AdFixedReward.h"

namespace meta {
class Ad2 : public platform::engine::Behaviour<Ad2, AdFixedReward> {
 public:
  static constexpr const char* kClassName = "Ad2";

 protected:
  void PayReward() override;
};
}  // namespace meta
