/*
 * Rewrites a byte string one character at a time: DecodeOne reads it, EncodeUtf8 writes it back,
 * and AppendUtf8Checked stores the bytes, the character and its offset together. Offsets count
 * bytes of the output, so they stay right where a replacement changes the length, as when one bad
 * byte becomes three.
 */
#include "platform/text/Utf8.h"

namespace platform::text {

int EncodeUtf8(char32_t c, char* o) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementChar;
  if (c < 0x80) {
    o[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    o[0] = static_cast<char>(0xC0 | (c >> 6));
    o[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    o[0] = static_cast<char>(0xE0 | (c >> 12));
    o[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  o[0] = static_cast<char>(0xF0 | (c >> 18));
  o[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  o[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  o[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

namespace {

// Decodes one character at `s[i]`; `used` gets the bytes it spans (at least 1). Ill-formed input gives
// U+FFFD over its maximal subpart, as Unicode recommends, so one bad byte never swallows good ones.
char32_t DecodeOne(std::string_view s, std::size_t i, std::size_t& used) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  used = 1;
  if (b0 < 0x80) return b0;
  int need = 0;
  char32_t c = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // Stray continuation bytes, 0xC0, 0xC1 and anything above 0xF4 match no branch and are replaced
  // singly.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    return kReplacementChar;
  }
  // The bytes E2 82 AC start with c = 2, then give 0x82 and finally 0x20AC.
  for (int k = 0; k < need; ++k) {
    if (i + used >= s.size()) return kReplacementChar;
    const auto b = static_cast<unsigned char>(s[i + used]);
    const unsigned char l = k == 0 ? lo : 0x80, h = k == 0 ? hi : 0xBF;
    // The offending byte is not counted in `used`, so in E2 41 the "A" is decoded next.
    if (b < l || b > h) return kReplacementChar;
    c = (c << 6) | (b & 0x3F);
    ++used;
  }
  return c;
}

}  // namespace

void AppendUtf8Checked(std::string_view in, std::size_t maxBytes, std::string& out, std::vector<std::uint32_t>& chars,
                       std::vector<std::uint32_t>& offsets, Utf8Append& result) {
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t used = 1;
    char32_t c = DecodeOne(in, i, used);
    char bytes[4];
    const int n = EncodeUtf8(c, bytes);
    // A U+FFFD properly encoded in the input decodes to the same value but is no replacement; its
    // three bytes tell the two apart.
    if (c == kReplacementChar && (used != 3 || in.substr(i, 3) != "\xEF\xBF\xBD")) result.replaced = true;
    // Tested before anything is stored, so the three outputs stay in step when the text is cut.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      result.truncated = true;
      return;
    }
    offsets.push_back(static_cast<std::uint32_t>(out.size()));
    chars.push_back(c);
    out.append(bytes, static_cast<std::size_t>(n));
    i += used;
  }
}

}  // namespace platform::text
