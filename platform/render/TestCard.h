#pragma once
// The picture a render target shows where there is no GPU (the headless runner): a card that carries a
// number (the frame it stands for) in cells large enough to come through JPEG unharmed, so that the
// whole path of a picture (read back, encode, send, decode, show) runs and can be checked without a
// renderer. The card is 4 x 8 cells: the top and bottom rows are fixed marks, the six rows between hold
// the number's 24 low bits, most significant first, a light cell for a 1.

#include <cstdint>
#include <optional>

namespace platform::engine {
class Engine;
}  // namespace platform::engine
namespace platform::render {
class RenderTexture;
class Texture2D;

class TestCard {
 public:
  static void Paint(RenderTexture& target, std::uint32_t number);   // fills the CPU-side copy, marks it filled
  // The number a picture of a card carries; none when the marks are not there (not a card, or damaged).
  static std::optional<std::uint32_t> Read(const Texture2D& picture);
  // Stands in for the renderer: every target of an active camera that would be drawn this frame and is
  // read back gets the card of `frame`.
  static void RenderTargets(engine::Engine& engine, std::uint32_t frame);

  static constexpr int kColumns = 4, kRows = 8;
  static constexpr int kBits = kColumns * (kRows - 2);  // 24
};
}  // namespace platform::render

