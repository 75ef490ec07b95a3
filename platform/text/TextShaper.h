#pragma once
// Turns coloured UTF-8 spans into a laid-out TextLayout: paragraphs split at line breaks, FriBidi
// embedding levels per paragraph (base direction from the first strong character or forced), runs of
// one level, one script and one face (picked per character from the request's fallback chain by glyph
// coverage), each run shaped by HarfBuzz in its direction and script, lines wrapped at spaces (and
// between CJK characters), the pieces of every line put into visual order by their levels, and the
// lines aligned. Colours are applied per glyph after shaping, so a colour change inside an Arabic word
// keeps the letters joined. No exceptions and no failure: invalid UTF-8 is replaced, texts longer than
// kMaxTextBytes are cut, characters no face has come out as the missing-glyph box. Spans may carry their
// own size: a line is as high as the largest size on it. With a best fit in the style the text is
// shaped a few times (a search over the sizes) and left at the size chosen.

#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct hb_buffer_t;

namespace platform::text {

class TextShaper {
 public:
  static constexpr std::size_t kMaxTextBytes = 16 * 1024;  // longer texts are cut (a label never needs more)

  explicit TextShaper(FontLibrary& fonts);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // Shapes `spans` with `style` into `out`, reusing its storage (fitting the size first when the style asks).
  void Shape(std::span<const TextSpan> spans, const TextStyle& style, TextLayout& out);
  // Whether a layout fits the box of a best fit (see TextFit).
  static bool Fits(const TextLayout& layout, const TextFit& fit);
  // One span in one colour.
  void ShapeText(std::string_view utf8, engine::Color color, const TextStyle& style, TextLayout& out);

 private:
  struct Run {                       // characters [start, end) of one level, script and face
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint8_t level = 0;
    std::uint32_t script = 0;        // hb_script_t
    FontId font = kNoFont;
    float pixelSize = 0;
    std::uint32_t glyphBegin = 0;    // into runGlyphs, in HarfBuzz's (visual within the run) order
    std::uint32_t glyphEnd = 0;
  };
  struct RunGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t charIndex = 0;     // index into chars of the glyph's cluster
    float xAdvance = 0, yAdvance = 0, xOffset = 0, yOffset = 0;  // pixels
  };
  struct Piece {                     // the part of a run that falls on one line
    std::uint32_t run = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint8_t level = 0;
  };

  // Shapes at one size: `pixelSize` for plain spans, a span's own size times `spanScale` for sized ones.
  void ShapeAt(std::span<const TextSpan> spans, const TextStyle& style, float pixelSize, float spanScale, TextLayout& out);
  void ShapeParagraph(std::uint32_t p0, std::uint32_t p1, const TextStyle& style, TextLayout& out);
  std::uint8_t ResolveLevels(std::uint32_t p0, std::uint32_t p1, TextDirection direction);
  void ResolveScripts(std::uint32_t p0, std::uint32_t p1);
  void ChooseFonts(std::uint32_t p0, std::uint32_t p1);
  void ShapeRuns(std::uint32_t p0, std::uint32_t p1);
  void MarkBreaks(std::uint32_t p0, std::uint32_t p1);
  // Greedy wrapping of one paragraph (in TextShaper_Lines.cpp).
  void BreakParagraph(std::uint32_t p0, std::uint32_t p1, std::uint8_t baseLevel, TextLayout& out);
  void EmitLine(std::uint32_t start, std::uint32_t end, std::uint8_t baseLevel, TextLayout& out);
  void AlignLines(const TextStyle& style, TextLayout& out);

  FontLibrary& fonts;
  hb_buffer_t* buffer = nullptr;              // reused for every run
  std::vector<FontId> chain;                  // the request's faces, requested one first
  float ascentPerPixel = 0;                   // of the requested face, per pixel of em size
  float lineHeightPerPixel = 0;               // the same, line spacing included
  float nextLineTop = 0;                      // of the line being laid out, from the layout's top edge
  float wrapWidth = 0;                        // the request's wrap width when it is a usable one, else 0
  // Per character of the whole text (scratch, kept between calls so that reshaping does not allocate).
  std::vector<std::uint32_t> chars;           // code points (controls mapped for shaping)
  std::vector<std::uint32_t> offsets;         // byte offset of each character in TextLayout::text
  std::vector<std::uint32_t> spanOf;          // which span (colour) each character came from
  std::vector<std::uint32_t> bidiTypes;       // FriBidiCharType
  std::vector<std::uint32_t> bracketTypes;    // FriBidiBracketType
  std::vector<std::int8_t> levels;            // FriBidiLevel
  std::vector<std::uint32_t> scripts;         // hb_script_t
  std::vector<FontId> charFonts;
  std::vector<float> advances;                // advance of the cluster each character starts, 0 inside one
  std::vector<std::uint8_t> breakBefore;      // 1: a line may start at this character
  std::vector<std::uint8_t> clusterStart;     // 1: a glyph cluster starts here (an emergency break may)
  std::vector<engine::Color> spanColors;
  std::vector<float> spanSizes;               // em size in pixels of each span
  std::vector<Run> runs;                      // of the paragraph being laid out
  std::vector<RunGlyph> runGlyphs;
  std::vector<Piece> pieces;
  std::vector<std::uint32_t> order;           // visual order of pieces
};

}  // namespace platform::text
