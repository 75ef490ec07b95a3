#include "server/rooms/NameCleaner.h"

#include <cstdint>

namespace server::rooms {
namespace {

// Decodes one UTF-8 sequence at `text[i]`; returns its length, or 0 when it is not valid UTF-8
// (truncated, overlong, a surrogate or beyond U+10FFFF).
std::size_t DecodeOne(std::string_view text, std::size_t i, char32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[i + k]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(k) & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

bool IsDropped(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||       // control characters
         (c >= 0x200B && c <= 0x200F) ||               // zero-width characters and direction marks
         (c >= 0x202A && c <= 0x202E) ||               // direction embeddings and overrides
         (c >= 0x2066 && c <= 0x2069) ||               // direction isolates
         c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);  // byte-order mark, interlinear annotations
}

}  // namespace

std::string CleanName(std::string_view raw, std::size_t maxCharacters) {
  std::string clean;
  std::size_t characters = 0;
  bool pendingSpace = false;
  for (std::size_t i = 0; i < raw.size() && characters < maxCharacters;) {
    char32_t c = 0;
    const std::size_t length = DecodeOne(raw, i, c);
    if (length == 0) {
      ++i;  // skip one byte of a broken sequence and resynchronise
      continue;
    }
    const std::string_view bytes = raw.substr(i, length);
    i += length;
    if (IsSpace(c)) {
      pendingSpace = !clean.empty();
      continue;
    }
    if (IsDropped(c)) continue;
    if (pendingSpace) {
      if (characters + 1 >= maxCharacters) break;  // a trailing space would be trimmed anyway
      clean.push_back(' ');
      ++characters;
      pendingSpace = false;
    }
    clean.append(bytes);
    ++characters;
  }
  return clean;
}

}  // namespace server::rooms
