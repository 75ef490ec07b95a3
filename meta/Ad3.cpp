#include "meta/Ad3.h"

#include "core/Modules.h"

void Ad3::PayReward() { Modules::Reward_Coins(); }
