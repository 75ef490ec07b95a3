// Line breaking, visual reordering of each line and alignment.

#include "platform/text/TextShaper.h"

#include <hb.h>

#include <algorithm>

namespace platform::text {

namespace {

// The no-break space and the figure space (0x2007) are left out, so they neither open a break nor
// hang past the edge.
bool IsBreakSpace(std::uint32_t c) { return c == ' ' || c == 0x3000 || c == 0x200B || (c >= 0x2000 && c <= 0x200A && c != 0x2007); }

// Ideographs, kana and CJK punctuation may break anywhere; Hangul, like Latin, breaks at spaces.
bool IsCjkBreakable(std::uint32_t c) {
  return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing punctuation and small kana never start a line; opening brackets never end one.
bool NoBreakBefore(std::uint32_t c) {
  // These sets are consulted only beside a CJK character; breaks between Latin words depend on
  // spaces alone.
  static constexpr std::u32string_view kSet =
      U"!),.:;?]}\u00BB\u2019\u201D\u2026\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u301F\u30FC\u30FB"
      U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5"
      U"\u30E7\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\u060C\u061B\u061F";
  return kSet.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}
bool NoBreakAfter(std::uint32_t c) {
  static constexpr std::u32string_view kSet = U"([{\u00A1\u00AB\u00BF\u2018\u201C\u3008\u300A\u300C\u300E\u3010\uFF08\uFF3B\uFF5B";
  return kSet.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

bool IsMark(std::uint32_t c) {
  const hb_unicode_general_category_t g = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return g == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || g == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         g == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

}  // namespace

// Needs clusterStart from ShapeRuns. After a stretch of spaces only the next visible character is
// marked, so in "a  b" a line may start at "b" but not at the second space. Beside CJK characters
// one breakable neighbour is enough: a Latin letter followed by an ideograph can be parted from
// it.
void TextShaper::MarkBreaks(std::uint32_t p0, std::uint32_t p1) {
  for (std::uint32_t i = p0; i < p1; ++i) {
    std::uint8_t b = 0;
    if (i > p0) {
      const std::uint32_t prev = chars[i - 1], cur = chars[i];
      if (IsBreakSpace(prev) && !IsBreakSpace(cur)) {
        b = 1;
      } else if ((IsCjkBreakable(prev) || IsCjkBreakable(cur)) && !IsBreakSpace(cur) && !NoBreakBefore(cur) &&
                 !NoBreakAfter(prev) && clusterStart[i] && !IsMark(cur)) {
        b = 1;
      }
    }
    breakBefore[i] = b;
  }
}

void TextShaper::BreakParagraph(std::uint32_t p0, std::uint32_t p1, std::uint8_t baseLevel, TextLayout& out) {
  // An empty paragraph still has to emit a line, or blank lines would vanish from the layout.
  if (p0 == p1 || wrapWidth <= 0) {
    EmitLine(p0, p1, baseLevel, out);
    return;
  }
  std::uint32_t lineStart = p0;
  // With a width of 50 and characters 10 wide, "aaa bbb" overflows at the second "b" (60), goes
  // back to the break at index 4 and emits [0, 3) without the space. The next line starts at 4.
  while (lineStart < p1) {
    float width = 0;
    std::uint32_t lastBreak = lineStart;
    std::uint32_t end = p1;
    for (std::uint32_t i = lineStart; i < p1; ++i) {
      // Noted before the width test, so a character that overflows can itself begin the next line.
      if (i > lineStart && breakBefore[i]) lastBreak = i;
      const float w = width + advances[i];
      // Spaces hang past the edge; only a visible character can overflow a line.
      if (i > lineStart && !IsBreakSpace(chars[i]) && w > wrapWidth) {
        if (lastBreak > lineStart) {
          end = lastBreak;
        } else {
          // One word wider than the line: cut it at a cluster edge, not inside a letter and its marks.
          out.cutWord = true;
          std::uint32_t j = i;
          while (j > lineStart && (!clusterStart[j] || IsMark(chars[j]))) --j;
          // The first cluster alone is too wide, so it goes out whole; otherwise the line would be
          // empty and the loop would not advance. An "fi" ligature 30 wide on a line of 20 takes
          // both letters this way.
          if (j == lineStart) {
            j = i + 1;
            while (j < p1 && (!clusterStart[j] || IsMark(chars[j]))) ++j;
          }
          end = j;
        }
        break;
      }
      width = w;
    }
    // Spaces are trimmed where a line was wrapped, so they do not shift centred or right-aligned
    // text. The last line of a paragraph keeps its trailing spaces, and they count in its width.
    std::uint32_t visibleEnd = end;
    if (end < p1) {
      while (visibleEnd > lineStart && IsBreakSpace(chars[visibleEnd - 1])) --visibleEnd;
    }
    EmitLine(lineStart, visibleEnd, baseLevel, out);
    // Continues from `end`, not visibleEnd, so the trimmed spaces belong to no line.
    lineStart = end;
  }
}

// Turns characters [start, end) of the current paragraph into one line, and must be called from
// top to bottom because it moves nextLineTop. An empty range yields a line without glyphs but with
// a height.
void TextShaper::EmitLine(std::uint32_t start, std::uint32_t end, std::uint8_t baseLevel, TextLayout& out) {
  TextLine line;
  line.firstGlyph = static_cast<std::uint32_t>(out.glyphs.size());
  // An empty last paragraph starts past the last character, where there is no offset to read.
  line.firstByte = start < offsets.size() ? offsets[start] : static_cast<std::uint32_t>(out.text.size());
  line.endByte = end < offsets.size() ? offsets[end] : static_cast<std::uint32_t>(out.text.size());
  line.rightToLeft = (baseLevel & 1) != 0;
  // The line is as high as its largest size; an empty line takes the size of its line break.
  float size = start < end ? 0.0f : start < chars.size() ? spanSizes[spanOf[start]] : out.pixelSize;
  for (std::uint32_t c = start; c < end; ++c) size = std::max(size, spanSizes[spanOf[c]]);
  // With an ascent of 0.8 and a height of 1.1 per pixel, a line of size 20 starting at 22 has its
  // baseline at 38, and the next one starts at 44.
  line.baseline = nextLineTop + ascentPerPixel * size;
  line.height = lineHeightPerPixel * size;
  nextLineTop += line.height;

  pieces.clear();
  for (std::uint32_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    if (run.end <= start || run.start >= end) continue;
    // A run may cross line ends: run [0, 10) on line [6, 14) gives the piece [6, 10).
    pieces.push_back({r, std::max(run.start, start), std::min(run.end, end), run.level});
  }
  // Reverse every stretch of pieces at or above each level, from the highest level down to the lowest
  // odd one; inside a piece HarfBuzz already gave right-to-left runs in visual order.
  order.resize(pieces.size());
  std::uint8_t maxLevel = 0, minLevel = 255;
  for (std::uint32_t k = 0; k < pieces.size(); ++k) {
    order[k] = k;
    maxLevel = std::max(maxLevel, pieces[k].level);
    minLevel = std::min(minLevel, pieces[k].level);
  }
  // Rounds the lowest level up to an odd one: 0 and 1 give 1, 2 gives 3. Without pieces it is 255,
  // and the loop below does not run.
  const int lowestOdd = (minLevel | 1);
  // Pieces A to E with levels 0 1 2 1 0: level 2 reverses C alone, then level 1 reverses B C D,
  // which gives A D C B E.
  for (int lev = maxLevel; lev >= lowestOdd; --lev) {
    for (std::size_t k = 0; k < order.size();) {
      if (pieces[order[k]].level < lev) {
        ++k;
        continue;
      }
      std::size_t e = k;
      while (e < order.size() && pieces[order[e]].level >= lev) ++e;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(k), order.begin() + static_cast<std::ptrdiff_t>(e));
      k = e;
    }
  }

  float pen = 0;
  for (std::uint32_t k : order) {
    const Piece& p = pieces[k];
    const Run& run = runs[p.run];
    for (std::uint32_t g = run.glyphBegin; g < run.glyphEnd; ++g) {
      const RunGlyph& rg = runGlyphs[g];
      // Right-to-left runs list their glyphs by falling character index, so a line's share is
      // picked by index and not by glyph position.
      if (rg.charIndex < p.start || rg.charIndex >= p.end) continue;
      ShapedGlyph sg;
      sg.font = run.font;
      sg.glyphIndex = rg.glyph;
      sg.cluster = offsets[rg.charIndex];
      sg.xAdvance = rg.xAdvance;
      sg.yAdvance = rg.yAdvance;
      sg.xOffset = rg.xOffset;
      sg.yOffset = rg.yOffset;
      sg.x = pen + rg.xOffset;
      // HarfBuzz offsets point up while y grows downwards here, hence the minus.
      sg.y = line.baseline - rg.yOffset;
      sg.color = spanColors[spanOf[rg.charIndex]];
      sg.pixelSize = run.pixelSize;
      sg.level = p.level;
      if (rg.glyph == 0) ++out.missingGlyphs;
      out.glyphs.push_back(sg);
      pen += rg.xAdvance;
    }
    // Such a run has no glyphs that could be counted above, so its characters are counted instead,
    // spaces excepted.
    if (run.font == kNoFont) {
      for (std::uint32_t c = p.start; c < p.end; ++c) out.missingGlyphs += IsBreakSpace(chars[c]) ? 0 : 1;
    }
  }
  line.glyphCount = static_cast<std::uint32_t>(out.glyphs.size()) - line.firstGlyph;
  line.width = pen;
  out.lines.push_back(line);
}

// Adds to the glyph positions, so it may run only once per layout pass.
void TextShaper::AlignLines(const TextStyle& style, TextLayout& out) {
  float box = wrapWidth;
  if (box <= 0) {
    for (const TextLine& l : out.lines) box = std::max(box, l.width);
  }
  out.width = box;
  out.height = nextLineTop;
  for (TextLine& l : out.lines) {
    // In a box of 100, a line of 60 has a slack of 40: it moves by 20 when centred and by 40 when
    // set right. A line wider than the box gives a negative slack and sticks out on the left.
    const float slack = box - l.width;
    l.x = style.align == TextAlign::Center ? slack * 0.5f : style.align == TextAlign::Right ? slack : 0.0f;
    if (l.x == 0) continue;
    for (std::uint32_t g = l.firstGlyph; g < l.firstGlyph + l.glyphCount; ++g) out.glyphs[g].x += l.x;
  }
}

}  // namespace platform::text
