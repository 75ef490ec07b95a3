#pragma once
// A shaped, laid-out text: glyphs in visual order with their fonts, positions and colours, cut into
// lines. The shaper overwrites a layout in place and keeps its storage, so a label that is reshaped
// every frame does not allocate once its layout has grown to size.

#include "platform/engine/Color.h"
#include "platform/text/FontLibrary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

struct TextSpan {                    // a piece of text in one colour and size, as the label's tags cut it
  std::string_view text;             // UTF-8 (invalid bytes are replaced while shaping)
  engine::Color color;
  float pixelSize = 0;               // em size in pixels at the style's pixelSize; 0 or less: the style's own
};

enum class TextAlign { Left, Center, Right };
enum class TextDirection { Auto, LeftToRight, RightToLeft };  // Auto: from the first strong character

// Best fit: the largest whole size in [minSize, maxSize] at which the text fits the box (every line
// within maxWidth, no word cut, all lines within maxHeight); when none does, minSize. Sizes are in
// units of unitPixels pixels (a label's font size and its canvas scale). maxSize 0 or less: no fitting.
// Spans with their own size keep their ratio to the style's pixelSize.
struct TextFit {
  int minSize = 0;
  int maxSize = 0;
  float unitPixels = 1;
  float maxWidth = 0;                // pixels; not a number: any width fits
  float maxHeight = 0;               // pixels; not a number: any height fits
};

struct TextStyle {
  FontId font = kNoFont;             // the requested face; characters it lacks come from the fallbacks
  float pixelSize = 32;              // em size in pixels
  float maxWidth = 0;                // wrap lines at this width in pixels; 0 or less: no wrapping
  TextAlign align = TextAlign::Left;
  TextDirection direction = TextDirection::Auto;
  float lineSpacing = 1;             // multiple of the requested font's line height
  TextFit fit;
};

struct ShapedGlyph {
  FontId font = kNoFont;             // the face the glyph comes from
  std::uint32_t glyphIndex = 0;      // in that face; 0 is the face's missing-glyph box
  std::uint32_t cluster = 0;         // byte offset in TextLayout::text of the character it draws
  float x = 0;                       // pen position plus offset, from the layout's left edge
  float y = 0;                       // baseline minus offset, from the layout's top edge (y grows down)
  float xAdvance = 0;
  float yAdvance = 0;
  float xOffset = 0;
  float yOffset = 0;                 // HarfBuzz's offset (y up)
  engine::Color color;
  float pixelSize = 0;               // the em size it was shaped at (and is drawn at)
  std::uint8_t level = 0;            // bidirectional embedding level (odd: right to left)
};

struct TextLine {
  std::uint32_t firstGlyph = 0;      // glyphs [firstGlyph, firstGlyph + glyphCount) in visual order
  std::uint32_t glyphCount = 0;
  std::uint32_t firstByte = 0;       // the source bytes [firstByte, endByte) the line shows (logical)
  std::uint32_t endByte = 0;
  float x = 0;                       // left edge after alignment
  float baseline = 0;                // from the layout's top edge
  float height = 0;                  // line height at the largest size on the line
  float width = 0;                   // advance width without hanging spaces
  bool rightToLeft = false;          // the paragraph's base direction
};

struct TextLayout {
  std::string text;                  // the spans joined, as valid UTF-8 (clusters index it)
  std::vector<ShapedGlyph> glyphs;
  std::vector<TextLine> lines;       // at least one, even for an empty text
  float pixelSize = 0;               // the size the glyphs without a size of their own were shaped at
  float width = 0;                   // the wrap width, or the widest line without wrapping
  float height = 0;                  // the lines' heights added up
  float lineHeight = 0;              // of a line at pixelSize
  int fittedSize = 0;                // best fit: the size chosen (in the fit's units); 0 without fitting
  bool cutWord = false;              // a word wider than the line was cut
  int missingGlyphs = 0;             // glyphs no face in the chain had (index 0)
  bool replacedInvalid = false;      // the input held invalid UTF-8
  bool truncated = false;            // the input was longer than the shaper takes
};

}  // namespace platform::text
