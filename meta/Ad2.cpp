/*
 * Supplies the hoverboard payout that AdFixedReward calls on an earned reward.
 */
#include "meta/Ad2.h"

#include "core/Modules.h"

namespace meta {
void Ad2::PayReward() { core::Modules::Reward_Board(); }
}  // namespace meta
