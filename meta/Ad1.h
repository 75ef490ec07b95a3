#pragma once
// An ad button whose rewarded ad pays 5 keys.

#include "meta/AdFixedReward.h"

class Ad1 : public engine::Behaviour<Ad1, AdFixedReward> {
 public:
  static constexpr const char* kClassName = "Ad1";
  static void Register(engine::ClassBuilder<Ad1>& b);

  void Awake() override;
  void OnDestroy() override;
  void Open_Reward();   // shows the reward panel
  void Close_Reward();  // hides it

  static inline Ad1* Instance = nullptr;
  engine::Object* Reward_panel = nullptr;

 protected:
  void PayReward() override;
};
