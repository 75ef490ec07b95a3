/*
 * Supplies the head start payout that AdFixedReward calls on an earned reward.
 */
#include "meta/Ad4.h"

#include "core/Modules.h"

namespace meta {
void Ad4::PayReward() { core::Modules::HeadStart(); }
}  // namespace meta
