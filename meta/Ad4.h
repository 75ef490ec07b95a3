#pragma once
// An ad button whose rewarded ad pays 3 head starts, past the shop's limit.

#include "meta/AdFixedReward.h"

namespace meta {
class Ad4 : public platform::engine::Behaviour<Ad4, AdFixedReward> {
 public:
  static constexpr const char* kClassName = "Ad4";

 protected:
  void PayReward() override;
};
}  // namespace meta
