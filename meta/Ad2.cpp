#include "meta/Ad2.h"

#include "core/Modules.h"

void Ad2::PayReward() { Modules::Reward_Board(); }
