#pragma once
// A ranked list as the leaderboard service sends it: one player a line, "name;picture;score", best
// first. Lines are numbered by their place in the body, so an empty line is skipped but still takes
// its number; a line with fewer than three fields or a score that is not a whole decimal number (or
// does not fit 64 bits) is skipped the same way, and the rest of the list is kept. A list asked for
// with the player's identifier marks the player's own row with a fourth field "Self" (the service
// knows rows by identifier; names are not unique); older replies without it read the same.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace online {
class ScoreList {
 public:
  struct Line {
    int index = 0;            // 0-based place in the body; shown as index + 1
    std::string name;
    std::string avatar;       // picture address, "Null" for none
    std::string scoreText;    // the score as received
    std::int64_t score = 0;   // the same, parsed
    bool own = false;         // the service marked this row as the asking player's
  };

  // Nullopt for the service's "no list" replies ("null" or an empty body).
  static std::optional<std::vector<Line>> Parse(std::string_view body);
  // Digits only, at least one, within 64 bits.
  static std::optional<std::int64_t> ParseScore(std::string_view text);
  static constexpr std::string_view kOwnMark = "Self";  // the fourth field of the asking player's row
};
}  // namespace online
