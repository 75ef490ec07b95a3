#include "server/services/PlayerText.h"

#include <cstdint>

namespace services {
namespace {

// Decodes the code point at `text[i]` and returns its length in bytes. Meant for checked UTF-8; a
// truncated sequence still never reads past the end (it counts as one byte, U+FFFD).
std::size_t Decode(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
  if (i + length > text.size()) {
    codePoint = 0xFFFD;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    codePoint = ((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    return 2;
  }
  if ((lead & 0xF0) == 0xE0) {
    codePoint = ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    return 3;
  }
  codePoint = ((lead & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
  return 4;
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
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, minimum = 0x10000;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    std::uint32_t codePoint = 0;
    Decode(text, i, codePoint);
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
    i += length;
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
    if (codePoint == ';' || codePoint == ' ' || IsControl(codePoint)) {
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

}  // namespace services
