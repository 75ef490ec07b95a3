/*
 * Draws a number as a grid of light and dark cells and reads it back from a picture. Paint and
 * Read share the mark tables and the bit order, so a change to either must be made on both sides.
 * RenderTargets paints the frame number into the camera targets that asked for a drawing.
 */
#include "platform/render/TestCard.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace platform::render {
namespace {

constexpr Color32 kLight{235, 235, 235, 255};
constexpr Color32 kDark{25, 30, 70, 255};
constexpr bool kTopMark[TestCard::kColumns] = {true, false, true, false};
constexpr bool kBottomMark[TestCard::kColumns] = {false, true, false, true};

// Row 0 is the top row of the card; pictures keep their bottom row first.
bool CellIsLight(std::uint32_t number, int column, int row) {
  if (row == 0) return kTopMark[column];
  if (row == TestCard::kRows - 1) return kBottomMark[column];
  // Row 1, column 0 holds bit 23 and row 6, column 3 holds bit 0.
  const int bit = TestCard::kBits - 1 - ((row - 1) * TestCard::kColumns + column);
  return (number >> bit) & 1u;
}

}  // namespace

void TestCard::Paint(RenderTexture& target, std::uint32_t number) {
  const int w = target.Width(), h = target.Height();
  auto pixels = target.MutablePixels();
  // Each cell needs at least one pixel; on a mismatch the target is neither changed nor marked as
  // filled.
  if (w < kColumns || h < kRows || static_cast<int>(pixels.size()) != w * h) return;
  for (int y = 0; y < h; ++y) {
    // Flips the picture's bottom-first rows: at height 64, y 63 falls in card row 0 and y 0 in row
    // 7.
    const int row = (h - 1 - y) * kRows / h;
    for (int x = 0; x < w; ++x) {
      pixels[static_cast<size_t>(y) * w + x] = CellIsLight(number, x * kColumns / w, row) ? kLight : kDark;
    }
  }
  target.MarkFilled();
}

std::optional<std::uint32_t> TestCard::Read(const Texture2D& picture) {
  const int w = picture.Width(), h = picture.Height();
  // Three pixels a side leave the sampled middle one with a neighbour on both sides within its
  // cell.
  if (w < kColumns * 3 || h < kRows * 3) return std::nullopt;
  std::uint32_t number = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // The middle of the cell, away from the edges that JPEG blurs.
      const int x = (2 * column + 1) * w / (2 * kColumns);
      const int y = h - 1 - (2 * row + 1) * h / (2 * kRows);
      const Color32 c = picture.GetPixel32(x, y);
      // The threshold of 384 lies between the painted sums, 705 for light and 125 for dark, which
      // leaves room for compression errors.
      const bool light = c.r + c.g + c.b > 3 * 128;
      if (row == 0 && light != kTopMark[column]) return std::nullopt;
      if (row == kRows - 1 && light != kBottomMark[column]) return std::nullopt;
      // Shifting left in reading order puts the first cell into the highest bit, matching
      // CellIsLight.
      if (row > 0 && row < kRows - 1) number = (number << 1) | (light ? 1u : 0u);
    }
  }
  return number;
}

void TestCard::RenderTargets(engine::Engine& engine, std::uint32_t frame) {
  auto* registry = engine.FindSystem<RenderRegistry>();
  if (!registry) return;
  for (Camera* camera : registry->Cameras()) {
    RenderTexture* target = camera->TargetTexture().get();
    if (!camera->IsActiveAndEnabled() || !target || !target->readBack || !target->DrawRequested()) continue;
    Paint(*target, frame);
    target->ClearDrawRequest();
  }
}

}  // namespace platform::render
