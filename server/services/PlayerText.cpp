#include "server/services/PlayerText.h"

#include <cstdint>

namespace server::services {
namespace {

constexpr std::uint32_t kInvalid = 0xFFFFFFFFu;  // a byte that starts no well-formed sequence

// Decodes the sequence at `text[i]` and returns its length in bytes. A byte that does not start a
// well-formed sequence (a stray continuation, a bad lead, a missing or wrong continuation, an overlong
// form, a surrogate, anything above U+10FFFF, a truncated end) is one byte long and decodes to
// kInvalid, so a ";" or a line feed after a bad lead byte is always seen as itself.
std::size_t Decode(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  codePoint = kInvalid;
  std::size_t length = 0;
  std::uint32_t minimum = 0, value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, value = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, value = lead & 0x07u;
  } else {
    return 1;
  }
  if (i + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 1;
    value = (value << 6) | (byte(k) & 0x3Fu);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 1;
  codePoint = value;
  return length;
}

bool IsControl(std::uint32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool PlayerText::IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t codePoint = 0;
    i += Decode(text, i, codePoint);
    if (codePoint == kInvalid) return false;
  }
  return true;
}

bool PlayerText::HasControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t codePoint = 0;
    i += Decode(text, i, codePoint);
    if (IsControl(codePoint)) return true;
  }
  return false;
}

std::string PlayerText::CleanLabel(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t codePoint = 0;
    const std::size_t length = Decode(text, i, codePoint);
    if (codePoint == ' ' || IsControl(codePoint)) {
      pendingSpace = !out.empty();
    } else {
      if (pendingSpace) out.push_back(' ');
      pendingSpace = false;
      if (codePoint == ';') {
        out.push_back(',');
      } else if (codePoint == kInvalid) {
        out.append("\xEF\xBF\xBD");  // U+FFFD, the replacement character
      } else {
        out.append(text.substr(i, length));
      }
    }
    i += length;
  }
  return out;
}

std::string PlayerText::CleanAvatar(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t codePoint = 0;
    const std::size_t length = Decode(text, i, codePoint);
    if (codePoint == ';' || codePoint == ' ' || codePoint == kInvalid || IsControl(codePoint)) {
      for (std::size_t k = 0; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        out.push_back('%');
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0x0F]);
      }
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  if (!StartsWithNoCase(out, "http://") && !StartsWithNoCase(out, "https://")) return "Null";
  return out;
}

}  // namespace server::services
