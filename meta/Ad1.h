#pragma once
// An ad button whose rewarded ad pays 5 keys.

#include "meta/AdFixedReward.h"

namespace meta {
class Ad1 : public platform::engine::Behaviour<Ad1, AdFixedReward> {
 public:
  static constexpr const char* kClassName = "Ad1";
  static void Register(platform::engine::ClassBuilder<Ad1>& b);

  void Awake() override;
  void OnDestroy() override;
  void Open_Reward();   // shows the reward panel
  void Close_Reward();  // hides it

  static inline Ad1* Instance = nullptr;
  platform::engine::Object* Reward_panel = nullptr;

 protected:
  void PayReward() override;
};
}  // namespace meta
