/*
 * Builds the meshes of the first runner, the chaser and a police car from coloured boxes and
 * cylinders. Four helpers each add one body part to the caller's builder, so both figures share
 * sizes and joints and differ in colours, peak and badges. The builder keeps its colour until the
 * next SetColor, so anything added after a helper needs its own colour first.
 */
#include "assets/GameModels.h"

#include "platform/render/MeshBuilder.h"

namespace assets {
using platform::engine::Color;
using platform::render::Mesh;
using platform::render::MeshBuilder;
using platform::engine::Quaternion;

namespace {
constexpr Color kSkin{0.98f, 0.78f, 0.62f};
constexpr Color kHoodie{0.98f, 0.50f, 0.12f};
constexpr Color kJeans{0.22f, 0.38f, 0.72f};
constexpr Color kShoe{0.98f, 0.98f, 0.98f};
constexpr Color kCap{0.15f, 0.45f, 0.95f};
constexpr Color kUniform{0.14f, 0.20f, 0.42f};
constexpr Color kBadge{1.0f, 0.84f, 0.2f};

void Head(MeshBuilder& b, Color hat, bool peakedCap) {
  b.SetColor(kSkin);
  b.BevelBox({0, 0, 0}, {0.42f, 0.46f, 0.42f}, 0.08f);
  b.SetColor({0.12f, 0.12f, 0.15f});
  for (float x : {-0.09f, 0.09f}) b.Box({x, 0.03f, 0.21f}, {0.06f, 0.07f, 0.02f});  // eyes: runners look ahead (+z)
  b.SetColor(hat);
  // Spans y 0.19 to 0.31 over a head that ends at 0.23, so the hat overlaps the crown and leaves
  // no gap.
  b.Box({0, 0.25f, 0}, {0.46f, 0.12f, 0.46f});
  if (peakedCap) b.Box({0, 0.2f, -0.3f}, {0.4f, 0.04f, 0.2f});  // worn backwards, peak behind
  else b.Box({0, 0.2f, 0.26f}, {0.44f, 0.05f, 0.16f});           // an officer's peak in front
}

void Torso(MeshBuilder& b, Color cloth, Color trim) {
  b.SetColor(cloth);
  b.BevelBox({0, 0, 0}, {0.62f, 0.72f, 0.36f}, 0.06f);
  b.SetColor(trim);
  // A centimetre wider than the body on each side, so the trim shows instead of sharing its
  // surface.
  b.Box({0, -0.3f, 0}, {0.64f, 0.1f, 0.38f});
  b.SetColor(kSkin);
  b.Box({0, 0.4f, 0}, {0.18f, 0.1f, 0.18f});                      // neck
}

void Arm(MeshBuilder& b, Color sleeve) {
  b.SetColor(sleeve);
  b.BevelBox({0, -0.25f, 0}, {0.18f, 0.5f, 0.18f}, 0.03f);
  b.SetColor(kSkin);
  // The hand's top is at -0.49, just inside the sleeve that ends at -0.5, so no gap opens at the
  // wrist.
  b.Box({0, -0.56f, 0}, {0.15f, 0.14f, 0.15f});
}

void Leg(MeshBuilder& b, Color trousers, Color shoe) {
  b.SetColor(trousers);
  b.BevelBox({0, -0.34f, 0}, {0.22f, 0.68f, 0.22f}, 0.03f);
  b.SetColor(shoe);
  // Set 0.04 forward, so the toe reaches z 0.21 and the heel -0.13; the sole is at -0.78.
  b.Box({0, -0.72f, 0.04f}, {0.24f, 0.12f, 0.34f});
}
}  // namespace

Mesh GameModels::HeroHead() {
  MeshBuilder b;
  Head(b, kCap, true);
  return b.Build("HeroHead");
}

Mesh GameModels::HeroTorso() {
  MeshBuilder b;
  Torso(b, kHoodie, {0.96f, 0.96f, 0.96f});
  return b.Build("HeroTorso");
}

Mesh GameModels::HeroArm() {
  MeshBuilder b;
  Arm(b, kHoodie);
  return b.Build("HeroArm");
}

Mesh GameModels::HeroLeg() {
  MeshBuilder b;
  Leg(b, kJeans, kShoe);
  return b.Build("HeroLeg");
}

Mesh GameModels::ChaserHead() {
  MeshBuilder b;
  Head(b, kUniform, false);
  b.SetColor(kBadge);
  // Centred at 0.235 because the hat's front is at 0.23; a smaller z could bury the badge.
  b.Box({0, 0.26f, 0.235f}, {0.1f, 0.08f, 0.02f});
  return b.Build("ChaserHead");
}

Mesh GameModels::ChaserTorso() {
  MeshBuilder b;
  Torso(b, kUniform, {0.1f, 0.1f, 0.12f});
  b.SetColor(kBadge);
  b.Box({-0.15f, 0.15f, 0.19f}, {0.1f, 0.1f, 0.02f});
  return b.Build("ChaserTorso");
}

Mesh GameModels::ChaserArm() {
  MeshBuilder b;
  Arm(b, kUniform);
  return b.Build("ChaserArm");
}

Mesh GameModels::ChaserLeg() {
  MeshBuilder b;
  Leg(b, kUniform, {0.1f, 0.1f, 0.12f});
  return b.Build("ChaserLeg");
}

Mesh GameModels::PoliceCar() {
  MeshBuilder b;
  b.SetColor({0.96f, 0.96f, 0.98f});
  b.BevelBox({0, 0.55f, 0}, {2.0f, 0.7f, 4.4f}, 0.12f);
  b.SetColor({0.12f, 0.16f, 0.32f});
  b.Box({0, 0.5f, 0}, {2.04f, 0.25f, 3.0f});                        // door band
  b.SetColor({0.96f, 0.96f, 0.98f});
  b.BevelBox({0, 1.2f, -0.3f}, {1.8f, 0.6f, 2.2f}, 0.1f);
  b.SetColor({0.22f, 0.33f, 0.50f});
  // Wider than the cabin but shorter, so the glass shows on the two sides only.
  b.Box({0, 1.2f, -0.3f}, {1.84f, 0.4f, 1.8f});                     // windows
  b.SetColor({0.95f, 0.15f, 0.15f});
  b.Box({-0.3f, 1.6f, -0.3f}, {0.6f, 0.15f, 0.3f});
  b.SetColor({0.15f, 0.35f, 1.0f});
  b.Box({0.3f, 1.6f, -0.3f}, {0.6f, 0.15f, 0.3f});
  b.SetColor({0.12f, 0.12f, 0.14f});
  for (float x : {-1.0f, 1.0f}) {
    for (float z : {-1.4f, 1.4f}) {
      // The quarter turn about z lays the axle along x. The centre height equals the 0.35 radius,
      // which brings the wheel down to y 0. The last placement stays set, so a part added after
      // these loops needs ResetPlacement first.
      b.SetPlacement({x, 0.35f, z}, Quaternion::Euler(0, 0, 90));
      b.Cylinder({0, -0.15f, 0}, 0.35f, 0.3f, 8);
    }
  }
  return b.Build("PoliceCar");
}
}  // namespace assets

