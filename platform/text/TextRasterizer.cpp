/*
 * Composites laid-out text onto a picture in memory. Draw fetches each glyph from the atlas and
 * passes its coverage to Blend, which FillRect also uses, at full coverage. Both clip against the
 * image's width and height, which must agree with its pixel buffer, as Resize leaves them.
 */
#include "platform/text/TextRasterizer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace platform::text {

namespace {

// Clamping first keeps the cast in range; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Source-over blend of `c` at coverage `a` (0..1) onto one straight-alpha pixel.
void Blend(std::uint8_t* px, engine::Color c, float a) {
  const float sa = c.a * a;
  if (sa <= 0) return;
  const float da = static_cast<float>(px[3]) / 255.0f;
  const float oa = sa + da * (1 - sa);
  // Colours are weighted by alpha, then divided by the resulting alpha. Half-covered opaque white
  // over opaque black gives 128 with alpha 255; over a fully transparent pixel it stays 255 with
  // alpha 128.
  auto mix = [&](float s, std::uint8_t d) {
    return oa <= 0 ? 0.0f : (s * sa + static_cast<float>(d) / 255.0f * da * (1 - sa)) / oa;
  };
  px[0] = ToByte(mix(c.r, px[0]));
  px[1] = ToByte(mix(c.g, px[1]));
  px[2] = ToByte(mix(c.b, px[2]));
  px[3] = ToByte(oa);
}

}  // namespace

void RgbaImage::Resize(int w, int h, engine::Color fill) {
  // A negative size becomes 0 and leaves an empty picture, which WritePng refuses.
  width = std::max(0, w);
  height = std::max(0, h);
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  const std::uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (std::size_t i = 0; i < pixels.size(); i += 4) std::copy(c, c + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

int TextRasterizer::Draw(const TextLayout& layout, float originX, float originY, RgbaImage& image) {
  int failed = 0;
  for (const ShapedGlyph& g : layout.glyphs) {
    AtlasGlyph a;
    const int size = static_cast<int>(std::lround(g.pixelSize > 0 ? g.pixelSize : layout.pixelSize));
    if (!atlas.Find(g.font, g.glyphIndex, size, a)) {
      ++failed;
      continue;
    }
    if (a.width == 0 || a.height == 0) continue;
    // The pen is rounded to a whole pixel before the bitmap offset is added: origin 10, x 3.6 and
    // left 1 give 14 + 1 = 15.
    const int x0 = static_cast<int>(std::lround(originX + g.x)) + a.left;
    const int y0 = static_cast<int>(std::lround(originY + g.y)) - a.top;
    // Read after Find, which may grow or clear the atlas. This glyph is blended before the next
    // Find, so a later Reset cannot disturb it.
    const std::vector<std::uint8_t>& src = atlas.Pixels();
    for (int row = 0; row < a.height; ++row) {
      const int py = y0 + row;
      if (py < 0 || py >= image.height) continue;
      for (int col = 0; col < a.width; ++col) {
        const int px = x0 + col;
        if (px < 0 || px >= image.width) continue;
        const std::uint8_t cov = src[static_cast<std::size_t>(a.y + row) * static_cast<std::size_t>(atlas.Width()) +
                                     static_cast<std::size_t>(a.x + col)];
        if (cov == 0) continue;
        Blend(&image.pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(px)) * 4],
              g.color, static_cast<float>(cov) / 255.0f);
      }
    }
  }
  return failed;
}

void TextRasterizer::FillRect(RgbaImage& image, int x, int y, int w, int h, engine::Color color) {
  // The loop bounds do the clipping: x -5 with w 10 fills columns 0 to 4.
  for (int py = std::max(0, y); py < std::min(image.height, y + h); ++py) {
    for (int px = std::max(0, x); px < std::min(image.width, x + w); ++px) {
      Blend(&image.pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(px)) * 4],
            color, 1.0f);
    }
  }
}

bool TextRasterizer::WritePng(const RgbaImage& image, const std::string& path, std::string* error) {
  if (image.width <= 0 || image.height <= 0) {
    if (error) *error = "picture " + path + " not written: it is empty";
    return false;
  }
  // The last argument is the row stride in bytes; rows are packed with no gap. The call returns 0
  // on failure.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    if (error) *error = "picture " + path + " could not be written";
    return false;
  }
  return true;
}

}  // namespace platform::text
