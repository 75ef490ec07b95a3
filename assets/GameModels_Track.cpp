#include "assets/GameModels.h"

#include "platform/render/MeshBuilder.h"

namespace assets {
using platform::engine::Color;
using platform::render::Mesh;
using platform::render::MeshBuilder;
using platform::engine::Vector3;
using platform::render::kBoxAll;
using platform::render::kBoxBottom;
using platform::render::kBoxEnds;
using platform::render::kBoxFront;
using platform::render::kBoxLeft;
using platform::render::kBoxRight;
using platform::render::kBoxSides;
using platform::render::kBoxTop;

namespace {
constexpr Color kGravel{0.66f, 0.60f, 0.54f};
constexpr Color kGround{0.55f, 0.58f, 0.62f};
constexpr Color kLine{0.96f, 0.96f, 0.90f};
constexpr Color kSleeper{0.52f, 0.34f, 0.22f};
constexpr Color kSteel{0.80f, 0.83f, 0.88f};
constexpr Color kGlass{0.30f, 0.46f, 0.66f};
constexpr Color kDark{0.18f, 0.18f, 0.22f};
// Past this distance a rail is under a pixel wide and well into the fog of the road.
constexpr float kRailDetailDistance = 70;

// Boxes side by side along x, colours taking turns: stripes that stay closed parts.
void Stripes(MeshBuilder& b, Vector3 center, Vector3 size, int count, Color first, Color second) {
  const float w = size.x / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    b.SetColor(i % 2 == 0 ? first : second);
    b.Box({center.x - size.x * 0.5f + w * (static_cast<float>(i) + 0.5f), center.y, center.z}, {w, size.y, size.z});
  }
}
}  // namespace

Mesh GameModels::Road() {
  MeshBuilder b;
  // Tiles meet end to end on the ground: the top and the outer sides are all that shows.
  b.SetColor(kGround);
  b.Box({0, 0, 0}, {1, 1, 1}, 2, kBoxTop | kBoxSides);
  // A gravel bed under each lane's rails (lanes 5 m apart on a 20 m wide ground), lines between lanes;
  // two centimetres high, so only their tops.
  b.SetColor(kGravel);
  for (float lane : {-0.25f, 0.0f, 0.25f}) b.Box({lane, 0.505f, 0}, {0.17f, 0.02f, 1}, 2, kBoxTop);
  b.SetColor(kLine);
  for (float edge : {-0.125f, 0.125f}) b.Box({edge, 0.505f, 0}, {0.01f, 0.02f, 1}, 2, kBoxTop);
  return b.Build("Road");
}

Mesh GameModels::Rail() {
  MeshBuilder b;
  // Sleepers lie on the gravel, ten centimetres high: their tops and the faces towards the camera.
  // The rails run on into the next tile.
  b.SetColor(kSleeper);
  for (int i = 0; i < 5; ++i) {
    b.Box({0, -0.25f, -0.4f + 0.2f * static_cast<float>(i)}, {0.9f, 0.5f, 0.06f}, 1, kBoxTop | kBoxFront);
  }
  b.SetColor(kSteel);
  for (float x : {-0.3f, 0.3f}) b.Box({x, 0.1f, 0}, {0.05f, 0.8f, 1}, 2, kBoxTop | kBoxSides);
  Mesh rail = b.Build("Rail");
  rail.detailDistance = kRailDetailDistance;
  return rail;
}

Mesh GameModels::Wall() {
  MeshBuilder b;
  b.SetFaceShading(true);  // drawn unlit: both sides of the road alike whatever the sun
  // Two house fronts per 5 m tile, their street face towards +x (the right-hand row is turned round to
  // face the road). Fronts stand side by side along the road: no back, no underside, and the windows
  // stand out by two centimetres, so only their panes.
  const Color walls[2] = {{1.0f, 0.86f, 0.66f}, {0.78f, 0.92f, 1.0f}};
  for (int house = 0; house < 2; ++house) {
    const float z = house == 0 ? -0.25f : 0.25f;
    b.SetColor(walls[house]);
    b.Box({0, 0, z}, {1, 1, 0.5f}, 1, kBoxRight | kBoxTop | kBoxEnds);
    b.SetColor({0.95f, 0.95f, 0.92f});
    b.Box({0, 0.48f, z}, {1.3f, 0.04f, 0.5f}, 1, kBoxAll & ~kBoxLeft);  // roof ledge
    b.SetColor(kGlass);
    for (int row = 0; row < 4; ++row) {
      const float y = -0.5f + (2.2f + 3.0f * static_cast<float>(row)) / 12.0f;
      b.Box({0, y, z}, {1.04f, 1.4f / 12.0f, 0.22f}, 1, kBoxRight);
    }
  }
  return b.Build("Wall");
}

Mesh GameModels::BarrierLow() {
  MeshBuilder b;
  b.SetColor({0.95f, 0.95f, 0.95f});
  for (float x : {-0.44f, 0.44f}) b.Box({x, 0, 0}, {0.06f, 1, 0.5f});
  Stripes(b, {0, 0.22f, 0}, {0.96f, 0.36f, 0.4f}, 7, {0.95f, 0.22f, 0.18f}, {0.98f, 0.98f, 0.98f});
  Stripes(b, {0, -0.2f, 0}, {0.96f, 0.26f, 0.4f}, 7, {0.98f, 0.98f, 0.98f}, {0.95f, 0.22f, 0.18f});
  return b.Build("BarrierLow");
}

Mesh GameModels::BarrierHigh() {
  MeshBuilder b;
  // The sign fills the collider (1.6 m to 6 m above the road); its legs reach down to the road.
  b.SetColor(kDark);
  for (float x : {-0.46f, 0.46f}) b.Box({x, -0.68f, 0}, {0.05f, 0.37f, 0.4f});
  Stripes(b, {0, 0.05f, 0}, {1, 0.6f, 0.6f}, 8, {0.99f, 0.80f, 0.10f}, {0.16f, 0.16f, 0.18f});
  b.SetColor({0.99f, 0.80f, 0.10f});
  b.Box({0, -0.37f, 0}, {1, 0.25f, 0.5f});
  b.Box({0, 0.43f, 0}, {1, 0.14f, 0.5f});
  return b.Build("BarrierHigh");
}

Mesh GameModels::Bush() {
  MeshBuilder b;
  const Color greens[3] = {{0.30f, 0.72f, 0.28f}, {0.40f, 0.80f, 0.32f}, {0.26f, 0.62f, 0.26f}};
  for (int i = 0; i < 3; ++i) {
    b.SetColor(greens[i]);
    b.Sphere({-0.3f + 0.3f * static_cast<float>(i), i == 1 ? 0.05f : -0.05f, 0}, i == 1 ? 0.55f : 0.45f, 4, 7);
  }
  return b.Build("Bush");
}

Mesh GameModels::Block() {
  MeshBuilder b;
  // Four crates stacked two by two.
  const Color wood[2] = {{0.86f, 0.56f, 0.26f}, {0.78f, 0.48f, 0.22f}};
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 2; ++col) {
      b.SetColor(wood[(row + col) % 2]);
      b.BevelBox({-0.25f + 0.5f * static_cast<float>(col), -0.25f + 0.5f * static_cast<float>(row), 0}, {0.49f, 0.49f, 1},
                 0.04f);
    }
  }
  return b.Build("Block");
}

Mesh GameModels::Train(int carriages) {
  MeshBuilder b;
  const int n = carriages < 1 ? 1 : carriages;
  const float length = 1.0f / static_cast<float>(n);
  const Color bodies[2] = {{0.90f, 0.28f, 0.20f}, {0.20f, 0.50f, 0.90f}};
  for (int i = 0; i < n; ++i) {
    const float z = -0.5f + length * (static_cast<float>(i) + 0.5f);
    const float body = length * 0.96f;  // a gap between carriages
    // Undersides face the ground and parts set into the body show only what stands out of it.
    b.SetColor(kDark);
    b.Box({0, -0.43f, z}, {0.8f, 0.14f, body * 0.9f}, 8, kBoxSides | kBoxEnds);  // bogies
    b.SetColor(bodies[i % 2]);
    b.Box({0, -0.02f, z}, {1, 0.68f, body}, 8, kBoxAll & ~kBoxBottom);          // body
    b.SetColor({0.98f, 0.92f, 0.70f});
    b.Box({0, -0.22f, z}, {1.02f, 0.06f, body}, 8, kBoxSides);                  // stripe
    b.SetColor({0.72f, 0.74f, 0.78f});
    b.Box({0, 0.39f, z}, {0.96f, 0.16f, body}, 8, kBoxAll & ~kBoxBottom);       // roof
    b.Box({0, 0.48f, z}, {0.6f, 0.04f, body * 0.9f}, 8, kBoxAll & ~kBoxBottom);
    b.SetColor(kGlass);
    const int windows = 4;
    for (int w = 0; w < windows; ++w) {
      const float wz = z - body * 0.5f + body * (static_cast<float>(w) + 0.5f) / windows;
      b.Box({0, 0.1f, wz}, {1.02f, 0.16f, body * 0.6f / windows}, 1, kBoxSides);
    }
    b.Box({0, 0.1f, z - body * 0.5f}, {0.7f, 0.2f, 0.01f}, 1, kBoxFront);       // windscreen (front, -z)
    b.SetColor({1.0f, 0.95f, 0.6f});
    for (float x : {-0.32f, 0.32f}) b.Box({x, -0.3f, z - body * 0.5f}, {0.12f, 0.06f, 0.01f}, 1, kBoxFront);  // lamps
  }
  return b.Build(n == 1 ? "Train" : "Train" + std::to_string(n));
}

Mesh GameModels::RampSlope() {
  MeshBuilder b;
  b.SetColor({0.95f, 0.70f, 0.20f});
  b.Box({0, 0, 0}, {1, 1, 1}, 6);
  b.SetColor({0.55f, 0.36f, 0.18f});
  for (int i = 0; i < 6; ++i) b.Box({0, 0.52f, -0.42f + 0.168f * static_cast<float>(i)}, {1, 0.1f, 0.04f});
  return b.Build("RampSlope");
}

Mesh GameModels::BonusRoad() {
  MeshBuilder b;
  b.SetColor({0.98f, 0.82f, 0.30f});
  b.Box({0, 0, 0}, {1, 1, 1}, 2);
  b.SetColor({1.0f, 0.96f, 0.80f});
  for (float x : {-0.42f, 0.42f}) b.Box({x, 0.52f, 0}, {0.06f, 0.06f, 1}, 2);
  return b.Build("BonusRoad");
}

Mesh GameModels::CityPanel() {
  MeshBuilder b;
  b.SetFaceShading(true);  // haze, drawn unlit
  // A skyline of blocks of set heights across the panel, their faces towards -z.
  const float heights[16] = {0.45f, 0.7f, 0.55f, 0.9f, 0.4f, 0.65f, 1.0f, 0.5f,
                             0.75f, 0.35f, 0.85f, 0.6f, 0.95f, 0.45f, 0.7f, 0.5f};
  const Color tones[3] = {{0.92f, 0.95f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.86f, 0.90f, 0.98f}};
  for (int i = 0; i < 16; ++i) {
    const float h = heights[i];
    b.SetColor(tones[i % 3]);
    b.Box({-0.5f + (static_cast<float>(i) + 0.5f) / 16.0f, -0.5f + h * 0.5f, (i % 2) * 0.2f}, {1.0f / 16.0f, h, 0.5f});
  }
  return b.Build("CityPanel");
}

Mesh GameModels::Building() {
  MeshBuilder b;
  b.SetColor({0.90f, 0.84f, 0.76f});
  b.Box({0, 7, 0}, {10, 14, 10}, 3);
  b.SetColor(kGlass);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      const float y = 2.5f + 3.2f * static_cast<float>(row), c = -3.0f + 3.0f * static_cast<float>(col);
      b.Box({0, y, c}, {10.1f, 1.4f, 1.6f});
      b.Box({c, y, 0}, {1.6f, 1.4f, 10.1f});
    }
  }
  return b.Build("Building");
}

Mesh GameModels::LampPost() {
  MeshBuilder b;
  b.SetColor({0.30f, 0.32f, 0.36f});
  b.Cylinder({0, 0, 0}, 0.12f, 5, 6);
  b.Box({0.5f, 5, 0}, {1.2f, 0.12f, 0.12f});
  b.SetColor({1.0f, 0.95f, 0.70f});
  b.Box({1.0f, 4.85f, 0}, {0.4f, 0.18f, 0.3f});
  return b.Build("LampPost");
}

Mesh GameModels::SignalLight() {
  MeshBuilder b;
  b.SetColor({0.28f, 0.30f, 0.34f});
  b.Cylinder({0, 0, 0}, 0.1f, 3.2f, 6);
  b.SetColor(kDark);
  b.BevelBox({0, 3.8f, 0}, {0.5f, 1.4f, 0.4f}, 0.05f);
  return b.Build("SignalLight");
}

Mesh GameModels::Tree() {
  MeshBuilder b;
  b.SetColor({0.50f, 0.33f, 0.20f});
  b.Cylinder({0, 0, 0}, 0.2f, 1.4f, 6);
  const Color greens[3] = {{0.24f, 0.62f, 0.30f}, {0.30f, 0.70f, 0.32f}, {0.38f, 0.78f, 0.36f}};
  for (int i = 0; i < 3; ++i) {
    b.SetColor(greens[i]);
    b.Cone({0, 1.2f + 1.0f * static_cast<float>(i), 0}, 1.3f - 0.3f * static_cast<float>(i), 1.8f, 7);
  }
  return b.Build("Tree");
}
}  // namespace assets

