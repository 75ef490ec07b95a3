#pragma once
// The program's name before each log line's level ("name warning: ..."): the executable sets it at
// start-up, before other threads log; without one a line starts with its level.

#include <string_view>

namespace platform::base {

void SetLogName(std::string_view name);

}  // namespace platform::base
