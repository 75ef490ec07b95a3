#pragma once
// An ad button whose rewarded ad pays 500 coins.

#include "meta/AdFixedReward.h"

namespace meta {
class Ad3 : public platform::engine::Behaviour<Ad3, AdFixedReward> {
 public:
  static constexpr const char* kClassName = "Ad3";

 protected:
  void PayReward() override;
};
}  // namespace meta
