#pragma once
// Draws laid-out text into an RGBA picture through the glyph atlas, and writes pictures as PNG: the
// text stack's output for tests and tools, with no GPU involved.

#include "platform/engine/Color.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::text {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, rows top to bottom, straight alpha

  void Resize(int w, int h, engine::Color fill);
};

class TextRasterizer {
 public:
  explicit TextRasterizer(GlyphAtlas& atlas) : atlas(atlas) {}

  // Blends every glyph of `layout` in its colour, scaled by coverage, with the layout's top-left corner
  // at (originX, originY); pixels outside the picture are clipped. Returns the glyphs that could not be
  // drawn (no bitmap).
  int Draw(const TextLayout& layout, float originX, float originY, RgbaImage& image);
  // Fills a rectangle (for frames and backgrounds in test pictures).
  static void FillRect(RgbaImage& image, int x, int y, int w, int h, engine::Color color);
  // Writes the picture as PNG; false with `error` naming the file when it cannot be written.
  static bool WritePng(const RgbaImage& image, const std::string& path, std::string* error = nullptr);

 private:
  GlyphAtlas& atlas;
};

}  // namespace platform::text
