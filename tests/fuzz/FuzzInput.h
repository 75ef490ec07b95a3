#pragma once
// What the harnesses share: a scratch folder of the process (inputs become files there, as the game
// reads them), the game's content folder, and a reader that takes an input apart into pieces.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// The content folder of the source tree, which the harnesses load as the game does at start-up.
const char* ContentDir();

// A folder of this process, made on first use and removed at exit.
const std::string& ScratchDir();

// Writes `bytes` to `name` inside the scratch folder (sub-folders made as needed); returns the path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// Logs nothing but warnings and errors.
void QuietLogs();

// Takes an input apart from the front: single bytes, pieces up to a separator, the rest.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : text(reinterpret_cast<const char*>(data), size) {}
  bool Empty() const { return text.empty(); }
  std::uint8_t Byte() {  // 0 once the input is used up
    if (text.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(text.front());
    text.remove_prefix(1);
    return b;
  }
  // Up to (not including) the next `separator`, which is dropped; the rest when there is none.
  std::string_view Piece(char separator) {
    const std::size_t at = text.find(separator);
    const std::string_view piece = text.substr(0, at);
    text.remove_prefix(at == std::string_view::npos ? text.size() : at + 1);
    return piece;
  }
  std::string_view Take(std::size_t count) {
    const std::string_view piece = text.substr(0, count);
    text.remove_prefix(piece.size());
    return piece;
  }
  std::string_view Rest() {
    const std::string_view rest = text;
    text = {};
    return rest;
  }

 private:
  std::string_view text;
};

}  // namespace fuzz
