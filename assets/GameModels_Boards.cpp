#include "assets/GameModels.h"

#include "platform/render/MeshBuilder.h"

#include <cstdio>
#include <string>

namespace assets {
using platform::engine::Color;
using platform::render::Mesh;
using platform::render::MeshBuilder;
using platform::engine::Quaternion;

// The catalogue's boards after the first. Lengths and widths follow the boards' descriptions at the
// first board's scale (110 cm long shows as 1.8 m: boards are drawn large under a runner); the deck's
// top is at 0.13 as on the first board, so a runner stands the same on each. What tells them apart
// is the outline (a pointed nose, square ends, stepped pixels, a raised tail, wings, ears) and what
// sits under the tail.

namespace {

enum class Outline { Comet, Surf, Plank, Pixel, Frost, Wave, Drifter, Wing, Owl };

struct BoardLook {
  float lengthCm, widthCm;
  Color deck, stripe, under;
  Outline outline;
};

// Index 0 is "002": Blue Comet, Lava Surfer, Thunder Plank, Pixel Rider, Frost Bite, Neon Wave,
// Jungle Drifter, Golden Wing, Night Owl.
constexpr BoardLook kBoards[] = {
    {118, 34, {0.15f, 0.35f, 0.95f}, {0.95f, 0.95f, 1.0f}, {0.55f, 0.80f, 1.0f}, Outline::Comet},
    {124, 36, {0.90f, 0.25f, 0.08f}, {1.0f, 0.80f, 0.10f}, {0.30f, 0.10f, 0.08f}, Outline::Surf},
    {130, 38, {0.98f, 0.85f, 0.10f}, {0.12f, 0.12f, 0.14f}, {0.55f, 0.55f, 0.60f}, Outline::Plank},
    {112, 33, {0.20f, 0.85f, 0.35f}, {0.90f, 0.20f, 0.80f}, {0.15f, 0.15f, 0.20f}, Outline::Pixel},
    {120, 35, {0.88f, 0.96f, 1.0f}, {0.45f, 0.75f, 0.95f}, {0.70f, 0.90f, 1.0f}, Outline::Frost},
    {126, 36, {0.85f, 0.20f, 0.75f}, {0.30f, 0.95f, 0.95f}, {0.35f, 0.10f, 0.55f}, Outline::Wave},
    {134, 40, {0.55f, 0.36f, 0.18f}, {0.25f, 0.70f, 0.20f}, {0.35f, 0.22f, 0.10f}, Outline::Drifter},
    {128, 37, {0.95f, 0.75f, 0.20f}, {1.0f, 0.95f, 0.70f}, {0.75f, 0.55f, 0.10f}, Outline::Wing},
    {122, 34, {0.12f, 0.14f, 0.30f}, {1.0f, 0.85f, 0.15f}, {0.40f, 0.30f, 0.60f}, Outline::Owl},
};

constexpr float kMetresPerCm = 1.8f / 110.0f;
constexpr float kWidthPerCm = 0.7f / 32.0f;
constexpr float kDeckY = 0.08f, kDeckH = 0.1f;

const BoardLook& BoardLookOf(int board) {
  const int i = board - GameModels::kFirstCatalogueLook;
  constexpr int count = static_cast<int>(sizeof kBoards / sizeof kBoards[0]);
  return kBoards[i < 0 ? 0 : (i >= count ? count - 1 : i)];
}

// A thin upright fin under the deck at (x, z), `length` long.
void Fin(MeshBuilder& b, float x, float z, float length, float depth) {
  b.Box({x, kDeckY - kDeckH * 0.5f - depth * 0.5f + 0.01f, z}, {0.04f, depth, length});
}

void Pads(MeshBuilder& b, float width, float length) {
  for (float z : {-0.3f * length, 0.3f * length}) b.Box({0, 0.0f, z}, {width * 0.7f, 0.06f, 0.3f});
}

}  // namespace

std::string GameModels::BoardName(int board) {
  char id[8];
  std::snprintf(id, sizeof id, "%03d", board);
  return std::string("Board") + id;
}

Mesh GameModels::BoardOf(int board) {
  const BoardLook& l = BoardLookOf(board);
  const float length = l.lengthCm * kMetresPerCm, width = l.widthCm * kWidthPerCm;
  const float half = length * 0.5f, top = kDeckY + kDeckH * 0.5f;
  MeshBuilder b;
  b.SetColor(l.deck);
  switch (l.outline) {
    case Outline::Comet:
      // A rounded tail and a nose drawn to a point, a white streak from the point back.
      b.BevelBox({0, kDeckY, -0.1f}, {width, kDeckH, length - 0.2f}, 0.04f);
      b.SetPlacement({0, kDeckY, half - 0.35f}, Quaternion::Euler(0, 45, 0));
      b.Box({0, 0, 0}, {width * 0.7f, kDeckH * 0.9f, width * 0.7f});
      b.ResetPlacement();
      b.SetColor(l.stripe);
      b.Wedge({0, top + 0.01f, 0.1f}, {0.16f, 0.02f, length * 0.7f});
      b.SetColor(l.under);
      Pads(b, width, length);
      Fin(b, 0, -half + 0.25f, 0.35f, 0.16f);
      break;
    case Outline::Surf:
      // A surfboard: pointed at both ends, one deep fin, flames along the deck.
      b.BevelBox({0, kDeckY, 0}, {width, kDeckH, length - 0.5f}, 0.04f);
      for (float end : {-1.0f, 1.0f}) {
        b.SetPlacement({0, kDeckY, end * (half - 0.3f)}, Quaternion::Euler(0, 45, 0));
        b.Box({0, 0, 0}, {width * 0.62f, kDeckH * 0.9f, width * 0.62f});
      }
      b.ResetPlacement();
      b.SetColor(l.stripe);
      for (float x : {-0.15f, 0.0f, 0.15f}) b.Box({x, top + 0.01f, 0.25f - 0.2f * (x < 0 ? -x : x)}, {0.06f, 0.02f, 0.6f});
      b.SetColor(l.under);
      Fin(b, 0, -half + 0.35f, 0.45f, 0.3f);
      Pads(b, width, length);
      break;
    case Outline::Plank:
      // Square ends, a black lightning bolt, twin fins at the tail.
      b.Box({0, kDeckY, 0}, {width, kDeckH, length});
      b.SetColor(l.stripe);
      b.SetPlacement({0, top + 0.01f, 0}, Quaternion::Euler(0, 30, 0));
      b.Box({-0.08f, 0, 0.25f}, {0.08f, 0.02f, 0.6f});
      b.Box({0.08f, 0, -0.25f}, {0.08f, 0.02f, 0.6f});
      b.ResetPlacement();
      b.Box({0, top + 0.01f, 0}, {0.3f, 0.02f, 0.08f});
      b.SetColor(l.under);
      for (float x : {-0.25f, 0.25f}) Fin(b, x, -half + 0.25f, 0.35f, 0.2f);
      Pads(b, width, length);
      break;
    case Outline::Pixel:
      // Ends stepped like big pixels, a checker of magenta squares.
      b.Box({0, kDeckY, 0}, {width, kDeckH, length - 0.4f});
      for (float end : {-1.0f, 1.0f}) {
        b.Box({0, kDeckY, end * (half - 0.15f)}, {width * 0.7f, kDeckH, 0.1f});
        b.Box({0, kDeckY, end * (half - 0.05f)}, {width * 0.4f, kDeckH, 0.1f});
      }
      b.SetColor(l.stripe);
      for (int i = 0; i < 4; ++i) {
        const float z = -0.45f + 0.3f * static_cast<float>(i);
        b.Box({(i % 2 == 0 ? -1.0f : 1.0f) * width * 0.22f, top + 0.01f, z}, {width * 0.3f, 0.02f, 0.15f});
      }
      b.SetColor(l.under);
      Pads(b, width, length);
      break;
    case Outline::Frost:
      // Icy white with spikes of ice along both edges and a row of crystal fins.
      b.BevelBox({0, kDeckY, 0}, {width, kDeckH, length}, 0.04f);
      b.SetColor(l.stripe);
      for (float side : {-1.0f, 1.0f}) {
        for (float z : {-0.5f, 0.0f, 0.5f}) {
          b.SetPlacement({side * width * 0.5f, kDeckY, z}, Quaternion::Euler(0, 0, side * -90));
          b.Cone({0, 0, 0}, 0.07f, 0.18f, 5);
        }
      }
      b.ResetPlacement();
      b.Box({0, top + 0.01f, 0}, {0.1f, 0.02f, length * 0.8f});
      b.SetColor(l.under);
      for (float z : {-0.5f, 0.0f, 0.5f}) Fin(b, 0, z, 0.2f, 0.18f);
      break;
    case Outline::Wave:
      // A raised kick tail at the back and zigzag waves along the deck.
      b.BevelBox({0, kDeckY, 0.1f}, {width, kDeckH, length - 0.4f}, 0.04f);
      b.SetPlacement({0, kDeckY, -half + 0.3f}, Quaternion::Euler(25, 0, 0));
      b.BevelBox({0, 0.08f, -0.2f}, {width, kDeckH, 0.45f}, 0.04f);
      b.ResetPlacement();
      b.SetColor(l.stripe);
      for (int i = 0; i < 5; ++i) {
        b.SetPlacement({0, top + 0.01f, -0.45f + 0.25f * static_cast<float>(i)},
                       Quaternion::Euler(0, i % 2 == 0 ? 35.0f : -35.0f, 0));
        b.Box({0, 0, 0}, {width * 0.8f, 0.02f, 0.06f});
      }
      b.ResetPlacement();
      b.SetColor(l.under);
      Pads(b, width, length);
      break;
    case Outline::Drifter:
      // A wide wooden deck with planks, leaf-shaped fins either side.
      b.BevelBox({0, kDeckY, 0}, {width, kDeckH, length}, 0.03f);
      b.SetColor(l.under);
      for (float x : {-width * 0.25f, width * 0.25f}) b.Box({x, top + 0.005f, 0}, {0.02f, 0.01f, length - 0.1f});
      b.SetColor(l.stripe);
      for (float side : {-1.0f, 1.0f}) {
        b.SetPlacement({side * (width * 0.5f + 0.1f), kDeckY, -half + 0.45f}, Quaternion::Euler(0, side * 30, 0));
        b.BevelBox({0, 0, 0}, {0.22f, 0.05f, 0.5f}, 0.02f);
      }
      b.ResetPlacement();
      b.SetColor(l.under);
      Pads(b, width, length);
      break;
    case Outline::Wing:
      // Gold with swept wings behind the middle and a pale feather line.
      b.BevelBox({0, kDeckY, 0}, {width * 0.8f, kDeckH, length}, 0.04f);
      for (float side : {-1.0f, 1.0f}) {
        b.SetPlacement({side * width * 0.55f, kDeckY, -0.2f}, Quaternion::Euler(0, side * -35, 0));
        b.BevelBox({0, 0, 0}, {0.45f, 0.06f, 0.7f}, 0.02f);
      }
      b.ResetPlacement();
      b.SetColor(l.stripe);
      b.Box({0, top + 0.01f, 0}, {0.08f, 0.02f, length * 0.85f});
      b.SetColor(l.under);
      Pads(b, width, length);
      break;
    case Outline::Owl:
      // Night blue, two round yellow eyes on the nose and ear tufts at its corners.
      b.BevelBox({0, kDeckY, 0}, {width, kDeckH, length}, 0.04f);
      for (float side : {-1.0f, 1.0f}) {
        b.SetPlacement({side * width * 0.4f, kDeckY, half - 0.05f}, Quaternion::Euler(0, side * 30, 0));
        b.Box({0, 0, 0.1f}, {0.14f, kDeckH * 0.8f, 0.3f});
      }
      b.ResetPlacement();
      b.SetColor(l.stripe);
      for (float x : {-0.14f, 0.14f}) b.Cylinder({x, top - 0.005f, half - 0.3f}, 0.1f, 0.025f, 10);
      b.SetColor(l.deck);
      for (float x : {-0.14f, 0.14f}) b.Cylinder({x, top + 0.005f, half - 0.3f}, 0.045f, 0.025f, 8);
      b.SetColor(l.under);
      Pads(b, width, length);
      Fin(b, 0, -half + 0.25f, 0.3f, 0.14f);
      break;
  }
  return b.Build(BoardName(board));
}
}  // namespace assets
