/*
 * Supplies the coin payout that AdFixedReward calls on an earned reward.
 */
#include "meta/Ad3.h"

#include "core/Modules.h"

namespace meta {
void Ad3::PayReward() { core::Modules::Reward_Coins(); }
}  // namespace meta
