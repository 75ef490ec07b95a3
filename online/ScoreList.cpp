/*
 * Turns the leaderboard reply into typed rows and keeps no state between calls. Parse walks the
 * body line by line and cuts each line at its semicolons. The third field goes to ParseScore,
 * whose refusal drops that one line and not the list.
 */
#include "online/ScoreList.h"

#include <limits>

namespace online {
std::optional<std::int64_t> ScoreList::ParseScore(std::string_view text) {
  if (text.empty()) return std::nullopt;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // The test comes before the multiplication, so value cannot overflow. At 922337203685477580 a
    // digit 7 gives an equal bound and is taken, reaching the 64-bit maximum; a digit 8 lowers the
    // bound by one and is refused.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<std::vector<ScoreList::Line>> ScoreList::Parse(std::string_view body) {
  if (body.empty() || body == "null") return std::nullopt;
  std::vector<Line> lines;
  int index = 0;
  for (std::size_t start = 0; start <= body.size(); ++index) {
    std::size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view text = body.substr(start, end - start);
    start = end + 1;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.empty()) continue;
    const std::size_t first = text.find(';');
    const std::size_t second = first == std::string_view::npos ? first : text.find(';', first + 1);
    if (second == std::string_view::npos) continue;
    const std::size_t third = text.find(';', second + 1);
    const std::string_view scoreText =
        text.substr(second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1);
    const auto score = ParseScore(scoreText);
    if (!score) continue;
    std::string_view mark;
    // Without a fourth semicolon find returns npos, the count stays huge, and substr clips it to
    // the end of the line.
    if (third != std::string_view::npos) mark = text.substr(third + 1, text.find(';', third + 1) - third - 1);
    lines.push_back({index, std::string(text.substr(0, first)), std::string(text.substr(first + 1, second - first - 1)),
                     std::string(scoreText), *score, mark == kOwnMark});
  }
  return lines;
}
}  // namespace online
