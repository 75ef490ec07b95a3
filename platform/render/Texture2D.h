#pragma once
// A picture in memory: width x height RGBA pixels, rows from the bottom row up (pixel (0, 0) is the
// lower-left corner, as on screen). Pictures come from JPEG data (avatars, live-view frames), from a
// render target (ReadPixels) or from code (SetPixels). The renderer uploads it again whenever
// Version() has changed.

#include "platform/data/Jpeg.h"
#include "platform/engine/Color.h"
#include "platform/render/Color32.h"
#include "platform/render/Rect.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::render {

class RenderTexture;

class Texture2D {
 public:
  Texture2D() = default;
  Texture2D(int width, int height);                      // opaque black pixels

  int Width() const { return width; }
  int Height() const { return height; }
  bool Reinitialize(int newWidth, int newHeight);        // false for sizes out of range; pixels cleared
  std::uint64_t Version() const { return version; }

  // Single pixels; reads outside the picture give clear black, writes outside are ignored.
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 c);
  engine::Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  void SetPixel(int x, int y, engine::Color c) { SetPixel32(x, y, Color32::FromColor(c)); }

  // Whole picture; the setters refuse (false, nothing changed) a span whose size is not width x height.
  std::span<const Color32> Pixels32() const { return pixels; }
  bool SetPixels32(std::span<const Color32> source);
  void GetPixels(std::vector<engine::Color>& out) const;
  bool SetPixels(std::span<const engine::Color> source);

  // Copies `source` pixels of the render target's CPU-side copy to (destX, destY) of this picture; the
  // part outside either picture is left out. False when nothing overlaps.
  bool ReadPixels(const RenderTexture& target, Rect source, int destX, int destY);

  // JPEG through a codec the caller keeps (so that frames of one size reuse its buffers).
  bool EncodeToJpg(data::Jpeg& codec, std::vector<std::uint8_t>& out, int quality = data::kDefaultJpegQuality,
                   std::string* error = nullptr) const;
  // Replaces the picture with the decoded one; corrupt, truncated or too large data is refused and the
  // picture is left as it was.
  bool LoadJpg(data::Jpeg& codec, std::span<const std::uint8_t> data, const data::JpegLimits& limits = {},
               std::string* error = nullptr);
  // The same for PNG data.
  bool LoadPng(std::span<const std::uint8_t> data, const data::JpegLimits& limits = {}, std::string* error = nullptr);

  static constexpr int kMaxSize = 8192;                  // per side

  std::string name;                                      // for dumps and logs

 private:
  bool TakeDecoded(std::string* error);                  // the decoding buffer becomes the picture

  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;                           // width x height, bottom row first
  data::JpegImage decoded;                           // decoding buffer kept between loads
  std::uint64_t version = 0;                             // bumped on every change of the pixels
};

}  // namespace platform::render
