#pragma once
// What the game calls itself to the outside: the engine takes these from the executable at start-up.
// Players' profiles depend on the folder name and the store's mark: they never change.

#include <cstdint>

namespace core {
class GameIdentity {
 public:
  static constexpr const char* kProductName = "Plovantix";          // the HTTP User-Agent and the window title
  static constexpr const char* kProgramName = "plovantix";          // the log lines' prefix and the profile folder's name
  static constexpr std::int32_t kStoreApplicationId = 0x504C5658;   // "PLVX": marks a settings store as this game's
};
}  // namespace core
