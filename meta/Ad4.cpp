#include "meta/Ad4.h"

#include "core/Modules.h"

void Ad4::PayReward() { Modules::HeadStart(); }
