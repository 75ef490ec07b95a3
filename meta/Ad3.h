#pragma once
// An ad button whose rewarded ad pays 500 coins.

#include "meta/AdFixedReward.h"

class Ad3 : public engine::Behaviour<Ad3, AdFixedReward> {
 public:
  static constexpr const char* kClassName = "Ad3";

 protected:
  void PayReward() override;
};
