#pragma once
// Cleans room and player names that arrive from clients before anyone else sees them.

#include <cstddef>
#include <string>
#include <string_view>

namespace server::rooms {

// Keeps valid UTF-8 only, drops control, zero-width and direction-override characters (which would let a
// name pose as another or garble the room list), turns other white space into single spaces, trims,
// and keeps at most `maxCharacters` characters (code points).
std::string CleanName(std::string_view raw, std::size_t maxCharacters);

}  // namespace server::rooms
