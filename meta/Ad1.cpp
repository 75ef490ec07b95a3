/*
 * Pays keys through core::Modules when the base class reports an earned reward, and switches an
 * optional reward panel on and off.
 */
#include "meta/Ad1.h"

#include "core/Modules.h"

namespace meta {
void Ad1::Register(platform::engine::ClassBuilder<Ad1>& b) {
  b.Method("Open_Reward", &Ad1::Open_Reward);
  b.Method("Close_Reward", &Ad1::Close_Reward);
  b.Ref("Reward_panel", &Ad1::Reward_panel);
}

void Ad1::Awake() {
  Instance = this;
  AdFixedReward::Awake();
}

void Ad1::OnDestroy() {
  // A later instance may have taken over the pointer, and that one must survive.
  if (Instance == this) Instance = nullptr;
  AdFixedReward::OnDestroy();
}

void Ad1::Open_Reward() {
  if (Reward_panel) Reward_panel->SetActive(true);
}

void Ad1::Close_Reward() {
  if (Reward_panel) Reward_panel->SetActive(false);
}

void Ad1::PayReward() { core::Modules::Reward_Key(); }
}  // namespace meta
