/*
 * Find is the way in: it answers from the hash table, or renders the glyph, places it on a shelf,
 * copies its pixels and stores the entry. When Place finds no room, Grow enlarges the texture up
 * to the maximum, after which Reset empties it. The AtlasGlyph handed out is a copy, so a caller
 * that keeps one must compare Generation() before using its uv values again.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace platform::text {

GlyphAtlas::GlyphAtlas(FontLibrary& fontLibrary, int initialSize, int maxSizeValue) : fonts(fontLibrary) {
  width = height = std::clamp(initialSize, 16, 16384);
  // The start size wins over a smaller maximum: 1024 with a maximum of 512 gives maxSize 1024.
  maxSize = std::max(width, std::min(maxSizeValue, 16384));
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  entries.reserve(512);
}

std::uint64_t GlyphAtlas::Key(FontId font, std::uint32_t glyph, int pixelSize) {
  // Font 2, size 32 and glyph 65 give 0x0002002000000041, so each size of a glyph has its own
  // entry.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(font) & 0xFFFF) << 48) |
         (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 32) | glyph;
}

bool GlyphAtlas::Find(FontId font, std::uint32_t glyph, int pixelSize, AtlasGlyph& out) {
  pixelSize = std::clamp(pixelSize, 1, FontLibrary::kMaxPixelSize);
  const std::uint64_t key = Key(font, glyph, pixelSize);
  if (auto it = entries.find(key); it != entries.end()) {
    out = it->second;
    return true;
  }
  GlyphBitmap bmp;
  // Failures are not cached, so asking again renders again. A negative pitch means rows stored
  // bottom to top, which the copy below does not handle.
  if (!fonts.RenderGlyph(font, glyph, pixelSize, bmp) || bmp.pitch < 0) return false;
  AtlasGlyph g;
  g.left = bmp.left;
  g.top = bmp.top;
  g.width = bmp.width;
  g.height = bmp.height;
  if (g.width > 0 && g.height > 0) {
    // Refusing here keeps a glyph that can never fit from clearing the atlas, and ensures that
    // Place succeeds after a Reset.
    if (g.width + 2 * kPadding > maxSize || g.height + 2 * kPadding > maxSize) return false;
    int x = 0, y = 0;
    while (!Place(g.width, g.height, x, y)) {
      if (Grow()) continue;
      // Full at the largest size: start afresh; the glyphs still in use come back as they are asked for.
      Reset();
      if (!Place(g.width, g.height, x, y)) return false;
      break;
    }
    g.x = x;
    g.y = y;
    for (int row = 0; row < g.height; ++row) {
      std::memcpy(&pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)],
                  bmp.pixels + static_cast<std::ptrdiff_t>(row) * bmp.pitch, static_cast<std::size_t>(g.width));
    }
    MarkDirty(x, y, g.width, g.height);
  }
  UpdateUv(g);
  entries.emplace(key, g);
  out = g;
  return true;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  // The extra pixel pads the right and bottom; starting shelves at kPadding pads the left and top.
  const int pw = w + kPadding, ph = h + kPadding;
  // The lowest shelf that is tall enough and not much taller, so small glyphs do not waste tall shelves.
  Shelf* best = nullptr;
  for (Shelf& s : shelves) {
    // With ph 21, shelves 21 to 30 high qualify (21 + 7 + 2).
    if (s.height >= ph && s.height <= ph + ph / 3 + 2 && s.nextX + pw <= width) {
      if (!best || s.height < best->height) best = &s;
    }
  }
  if (!best) {
    const int top = shelves.empty() ? kPadding : shelves.back().y + shelves.back().height;
    if (top + ph > height || kPadding + pw > width) return false;
    shelves.push_back({top, ph, kPadding});
    best = &shelves.back();
  }
  x = best->nextX;
  y = best->y;
  best->nextX += pw;
  return true;
}

bool GlyphAtlas::Grow() {
  if (width >= maxSize && height >= maxSize) return false;
  const int newW = std::min(width * 2, maxSize), newH = std::min(height * 2, maxSize);
  std::vector<std::uint8_t> grown(static_cast<std::size_t>(newW) * static_cast<std::size_t>(newH), 0);
  // The row length changes, so rows move one by one to keep each glyph at its x and y.
  for (int row = 0; row < height; ++row) {
    std::memcpy(&grown[static_cast<std::size_t>(row) * static_cast<std::size_t>(newW)],
                &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)], static_cast<std::size_t>(width));
  }
  pixels.swap(grown);
  width = newW;
  height = newH;
  for (auto& [key, g] : entries) UpdateUv(g);
  ++generation;
  ++grows;
  dirty = {0, 0, width, height};  // a new texture: upload all of it
  return true;
}

void GlyphAtlas::Reset() {
  // Find writes only a glyph's own rectangle, so old ink would otherwise stay in the padding
  // around new glyphs.
  std::fill(pixels.begin(), pixels.end(), 0);
  shelves.clear();
  entries.clear();
  ++generation;
  ++resets;
  dirty = {0, 0, width, height};
}

void GlyphAtlas::MarkDirty(int x, int y, int w, int h) {
  if (dirty.Empty()) {
    dirty = {x, y, w, h};
    return;
  }
  // The far edges are taken before dirty.x and dirty.y move. Joining 10..30 with 50..60 across
  // gives x 10 and width 50, including the untouched gap.
  const int x1 = std::max(dirty.x + dirty.width, x + w), y1 = std::max(dirty.y + dirty.height, y + h);
  dirty.x = std::min(dirty.x, x);
  dirty.y = std::min(dirty.y, y);
  dirty.width = x1 - dirty.x;
  dirty.height = y1 - dirty.y;
}

void GlyphAtlas::UpdateUv(AtlasGlyph& g) const {
  g.u0 = static_cast<float>(g.x) / static_cast<float>(width);
  g.v0 = static_cast<float>(g.y) / static_cast<float>(height);
  g.u1 = static_cast<float>(g.x + g.width) / static_cast<float>(width);
  g.v1 = static_cast<float>(g.y + g.height) / static_cast<float>(height);
}

}  // namespace platform::text
