/*
 * Turns label markup into styled runs or plain text with one shared scanner, Walk. It keeps the
 * open tags in order, hands each stretch of shown text to a callback with the style in force, and
 * rebuilds the style whenever a tag opens or closes. ParseRichText collects the pieces into runs
 * through Append, while StripRichText keeps just their characters, so both agree on what counts as
 * markup. Utf16Length stands apart and counts what it is given, tags included.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace platform::ui {
namespace {

struct Style {
  engine::Color color;
  bool bold = false;
  bool italic = false;
  int size = 0;
};

enum class TagKind { Color, Bold, Italic, Size };

struct Tag {
  TagKind kind = TagKind::Bold;
  bool closing = false;
  engine::Color color;     // TagKind::Color
  int size = 0;    // TagKind::Size
};

// Counted without the brackets: a body of 64 bytes can still be a tag, one of 65 is shown as
// written.
constexpr size_t kMaxTagLength = 64;

struct NamedColor {
  std::string_view name;
  std::uint32_t rgba;
};

// The colour names labels use, with the values texts were written for.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},     {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},      {"gray", 0x808080ff},      {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff},   {"maroon", 0x800000ff},    {"navy", 0x000080ff},    {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"purple", 0x800080ff},    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},      {"white", 0xffffffff},     {"yellow", 0xffff00ff},
};

// Red sits in the top byte and alpha in the lowest: 0xffa500ff gives 1, 165/255 (about 0.647), 0
// and 1.
engine::Color FromRgba(std::uint32_t v) {
  return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for negative values, which bytes of non-ASCII
    // text can be where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Removes one pair of matching quotes, so "red" and 'red' both read as red. The length check keeps
// a lone quote from counting as both ends.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// The tag in `body` (the text between '<' and '>'), or nothing when it is not markup.
std::optional<Tag> ParseTag(std::string_view body) {
  Tag tag;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  const size_t eq = body.find('=');
  // Without '=' the find result is npos, and substr then takes the whole body as the name. Spaces
  // are not trimmed, so a body of "b " is not a bold tag.
  const std::string_view name = body.substr(0, eq);
  const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(body.substr(eq + 1));
  const bool hasValue = eq != std::string_view::npos;
  if (EqualsIgnoreCase(name, "b") || EqualsIgnoreCase(name, "i")) {
    if (hasValue) return std::nullopt;
    tag.kind = EqualsIgnoreCase(name, "b") ? TagKind::Bold : TagKind::Italic;
    return tag;
  }
  if (EqualsIgnoreCase(name, "color")) {
    tag.kind = TagKind::Color;
    if (tag.closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
    if (!hasValue || !ParseRichTextColor(value, tag.color)) return std::nullopt;
    return tag;
  }
  if (EqualsIgnoreCase(name, "size")) {
    tag.kind = TagKind::Size;
    if (tag.closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
    if (!hasValue || value.empty()) return std::nullopt;
    int size = 0;
    for (char c : value) {
      if (c < '0' || c > '9') return std::nullopt;
      // The cap is applied after each digit, so the largest value before it is 300 * 10 + 9 =
      // 3009. Leading zeros do no harm: "0012" gives 12.
      size = std::min(size * 10 + (c - '0'), kMaxRichTextSize);  // saturates: no overflow on long numbers
    }
    if (size <= 0) return std::nullopt;
    tag.size = size;
    return tag;
  }
  return std::nullopt;
}

// Rebuilds the style from the base instead of undoing a tag. Later tags override earlier ones of
// the same kind, so with red then blue open the text is blue, and removing the blue tag brings red
// back.
Style StyleOf(const std::vector<Tag>& open, engine::Color base) {
  Style s{base};
  for (const Tag& t : open) {
    switch (t.kind) {
      case TagKind::Color: s.color = t.color; break;
      case TagKind::Bold: s.bold = true; break;
      case TagKind::Italic: s.italic = true; break;
      case TagKind::Size: s.size = t.size; break;
    }
  }
  return s;
}

void Append(std::vector<TextRun>& out, std::string_view text, const Style& s) {
  if (text.empty()) return;
  if (!out.empty()) {
    TextRun& last = out.back();
    // Joins pieces that a tag split without changing the look: "a<b></b>b" becomes the single run
    // "ab".
    if (last.color == s.color && last.bold == s.bold && last.italic == s.italic && last.size == s.size) {
      last.text.append(text);
      return;
    }
  }
  out.push_back({std::string(text), s.color, s.bold, s.italic, s.size});
}

// Walks `source`, calling `text(piece, style)` for shown text.
template <class F>
void Walk(std::string_view source, engine::Color base, F text) {
  // Kept in opening order, which StyleOf relies on to let inner tags win.
  std::vector<Tag> open;
  Style style{base};
  size_t start = 0;  // of the text not yet handed out
  size_t i = 0;
  while (i < source.size()) {
    if (source[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = source.find('>', i + 1);
    const size_t nextOpen = source.find('<', i + 1);
    // Another '<' before the '>' means this one is plain text: in "a < b <b>x</b>" the first '<'
    // is passed over and the real tag after it is still found.
    if (close == std::string_view::npos || close - i - 1 > kMaxTagLength || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;  // not a tag: shown as written
      continue;
    }
    const std::optional<Tag> tag = ParseTag(source.substr(i + 1, close - i - 1));
    bool applied = false;
    // At the depth limit the tag is not applied, so its characters stay in the pending piece and
    // are shown.
    if (tag && !tag->closing && open.size() < static_cast<size_t>(kMaxRichTextDepth)) {
      // The text before the tag goes out first, while `style` still describes it.
      text(source.substr(start, i - start), style);
      open.push_back(*tag);
      applied = true;
    } else if (tag && tag->closing) {
      // Searches from the innermost tag outwards for one of the same kind. Testing k-- > 0 lets
      // the unsigned index reach 0 and skips the loop when nothing is open.
      for (size_t k = open.size(); k-- > 0;) {
        if (open[k].kind == tag->kind) {
          text(source.substr(start, i - start), style);
          open.erase(open.begin() + static_cast<long>(k));
          applied = true;
          break;
        }
      }
    }
    if (applied) {
      style = StyleOf(open, base);
      start = close + 1;
      i = close + 1;
    } else {
      // Moves past the '<' alone and leaves `start` where it was, so the rejected markup becomes
      // part of the next piece handed out.
      ++i;
    }
  }
  // The rest of the text, possibly empty; tags still open need no closing.
  text(source.substr(start), style);
}

}  // namespace

// `out` is written on success only, so a caller's colour survives a failed parse.
bool ParseRichTextColor(std::string_view value, engine::Color& out) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    const bool shortForm = hex.size() <= 4;
    const size_t channels = shortForm ? hex.size() : hex.size() / 2;
    // Channels not given stay at 1, so #RGB and #RRGGBB are opaque.
    float c[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < channels; ++k) {
      int v = 0;
      if (shortForm) {
        const int d = HexDigit(hex[k]);
        if (d < 0) return false;
        // Multiplying by 17 doubles the digit: a is 10 * 17 = 170, the same as aa, and f reaches
        // the full 255.
        v = d * 17;
      } else {
        const int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
        if (hi < 0 || lo < 0) return false;
        v = hi * 16 + lo;
      }
      c[k] = v / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  for (const NamedColor& n : kNamedColors) {
    if (EqualsIgnoreCase(n.name, value)) {
      out = FromRgba(n.rgba);
      return true;
    }
  }
  return false;
}

void ParseRichText(std::string_view source, engine::Color baseColor, std::vector<TextRun>& out) {
  // `source` must not view a text held in `out`, since clearing destroys those strings before the
  // walk reads them.
  out.clear();
  Walk(source, baseColor, [&](std::string_view piece, const Style& s) { Append(out, piece, s); });
}

std::string StripRichText(std::string_view source) {
  std::string plain;
  // The base colour has no effect here because the style is ignored.
  Walk(source, engine::Color::White(), [&](std::string_view piece, const Style&) { plain.append(piece); });
  return plain;
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The top bits of the first byte give the length of the sequence; 0 marks a byte that cannot
    // start one.
    size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
    bool valid = length > 0 && i + length <= utf8.size();
    for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(utf8[i + k]) >> 6) == 0x2;
    // Steps a single byte after a bad one, so counting picks up again at the next valid character.
    // A sequence cut off by the end of the text counts one unit per byte.
    if (!valid) {
      ++units;
      ++i;
      continue;
    }
    // Four-byte characters lie above U+FFFF and take a surrogate pair in UTF-16.
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

}  // namespace platform::ui
