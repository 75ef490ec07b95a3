#pragma once
// A copy of the game's content folder in the scratch folder, in which a harness replaces one file by
// its input, so that loaders read it the way the game reads PLOVANTIX_CONTENT.
#include <string>
#include <string_view>

namespace fuzz {

// The copy's path (made on first use).
const std::string& ContentCopy();

// Puts `bytes` in place of the file `relative` of the copy (restoring every other file the last call
// replaced) and returns the full path.
std::string ReplaceContentFile(const std::string& relative, std::string_view bytes);

}  // namespace fuzz
