#pragma once
// Glyph bitmaps (8-bit coverage) packed into one CPU texture on shelves, rasterised the first time a
// glyph is asked for and found by a hash lookup afterwards, so drawing cached text allocates nothing.
// When a glyph does not fit, the texture doubles in both directions (earlier glyphs keep their pixel
// places, their uv rectangles are rescaled) up to the maximum size; a full texture at the maximum
// size is cleared and refilled from the glyphs asked for next. Both change Generation(), which tells
// a renderer that the uv rectangles it built vertices from are stale; Dirty() tells it what to upload.

#include "platform/text/FontLibrary.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::text {

struct AtlasGlyph {
  int x = 0, y = 0;                  // top-left pixel in the atlas
  int width = 0, height = 0;         // 0 x 0 for glyphs without ink (spaces)
  int left = 0;                      // bitmap's left edge from the pen position
  int top = 0;                       // bitmap's top edge above the baseline
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // uv rectangle at the atlas's current size
};

struct AtlasRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

class GlyphAtlas {
 public:
  static constexpr int kPadding = 1;         // empty pixels around every glyph so that filtering does not bleed

  explicit GlyphAtlas(FontLibrary& fonts, int initialSize = 1024, int maxSize = 4096);

  // The glyph at `pixelSize` (clamped to 1..FontLibrary::kMaxPixelSize), rasterised and packed on first
  // use. False when the face cannot render it.
  bool Find(FontId font, std::uint32_t glyph, int pixelSize, AtlasGlyph& out);

  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels; }  // width * height coverage bytes
  std::uint64_t Generation() const { return generation; }
  const AtlasRect& Dirty() const { return dirty; }                    // changed pixels since ClearDirty
  void ClearDirty() { dirty = {}; }
  int GlyphCount() const { return static_cast<int>(entries.size()); }
  int Grows() const { return grows; }
  int Resets() const { return resets; }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int nextX = 0;
  };
  struct KeyHash {
    std::size_t operator()(std::uint64_t k) const { return static_cast<std::size_t>(k ^ (k >> 29) ^ (k >> 47)) * 0x9E3779B1u; }
  };

  static std::uint64_t Key(FontId font, std::uint32_t glyph, int pixelSize);
  bool Place(int w, int h, int& x, int& y);
  bool Grow();
  void Reset();
  void MarkDirty(int x, int y, int w, int h);
  void UpdateUv(AtlasGlyph& g) const;

  FontLibrary& fonts;
  int width = 0;
  int height = 0;
  int maxSize = 0;
  std::vector<std::uint8_t> pixels;                                   // rows top to bottom
  std::vector<Shelf> shelves;                                         // top to bottom
  std::unordered_map<std::uint64_t, AtlasGlyph, KeyHash> entries;     // by font, glyph and size
  std::uint64_t generation = 1;
  AtlasRect dirty;
  int grows = 0;
  int resets = 0;
};

}  // namespace platform::text
