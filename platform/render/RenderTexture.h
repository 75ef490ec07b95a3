#pragma once
// A picture a camera draws into. The desktop renderer fills the CPU-side copy after drawing (when the
// game asked for read-back), so that Texture2D::ReadPixels works the same with and without a GPU.
// Rows run from the bottom row up, like the screen.

#include "platform/render/Color32.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::render {

class RenderTexture {
 public:
  RenderTexture() = default;
  RenderTexture(int width, int height, int depthBits = 16);

  int Width() const { return width; }
  int Height() const { return height; }
  int DepthBits() const { return depthBits; }
  bool Resize(int newWidth, int newHeight);             // false for sizes out of range; pixels cleared

  // The CPU-side copy, width x height pixels from the bottom row up.
  std::span<const Color32> Pixels() const { return pixels; }
  std::span<Color32> MutablePixels() { return pixels; }
  void MarkFilled() { ++version; }                      // the renderer wrote a new frame into the copy
  std::uint64_t Version() const { return version; }

  static constexpr int kMaxSize = 8192;                 // per side

  // A target drawn on request only (a live view wants a few frames a second, not every frame): the
  // renderer leaves its cameras out until RequestDraw, then draws it once.
  void RequestDraw() { drawRequested = true; }
  bool DrawRequested() const { return !drawOnRequest || drawRequested; }  // the renderer draws it this frame
  void ClearDrawRequest() { drawRequested = false; }

  std::string name;                                     // for dumps and logs
  bool readBack = false;                                // the renderer copies each drawn frame to the CPU side
  bool drawOnRequest = false;                           // drawn only after RequestDraw

 private:
  int width = 0;
  int height = 0;
  int depthBits = 16;
  std::vector<Color32> pixels;                          // the CPU-side copy
  std::uint64_t version = 0;                            // frames written so far
  bool drawRequested = false;                           // RequestDraw since the last drawing
};

}  // namespace platform::render
