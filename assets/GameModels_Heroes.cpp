#include "assets/GameModels.h"

#include "platform/render/MeshBuilder.h"

#include <cstdio>
#include <string>

namespace assets {
using platform::engine::Color;
using platform::render::Mesh;
using platform::render::MeshBuilder;
using platform::engine::Quaternion;

// The catalogue's characters after the first. Every body has the same joints as the first runner
// (a torso, a head above it, arms hanging from the shoulders, legs from the hips), so the shared
// clips move them all; what differs is the build (the sizes below), the hair or headgear, what is
// worn on the back or shoulders, and the colours. The scene places the parts from the same sizes:
// hips at leg + 0.08, the torso's middle half its height above them, shoulders 0.04 under its top,
// the head 0.05 above it.

namespace {

enum class Headgear { Ponytail, Headphones, Bun, Beanie, LongHair, Robot };
enum class Wear { Tank, Jacket, Backpack, Jersey, Raincoat, Barrel };

struct HeroLook {
  Color skin, hair, top, trim, trousers, shoe, accent;
  float torsoW, torsoH, torsoD;
  float legL, legW;
  float armL, armW;
  float headW, headH;
  Headgear headgear;
  Wear wear;
};

// Index 0 is "002" (Vedaz, a skateboarder), then Ridudari DI (tall, a beatboxer with headphones),
// Tamsin (parkour, a backpack), Nox (ice hockey, broad with shoulder pads), Lumi (small, a raincoat
// and a scarf) and Gizmo (a garage-built robot).
constexpr HeroLook kLooks[] = {
    {{0.70f, 0.48f, 0.34f}, {0.22f, 0.13f, 0.08f}, {0.55f, 0.85f, 0.20f}, {0.98f, 0.98f, 0.98f},
     {0.45f, 0.20f, 0.65f}, {0.95f, 0.40f, 0.60f}, {0.20f, 0.20f, 0.24f},
     0.54f, 0.66f, 0.32f, 0.66f, 0.20f, 0.50f, 0.15f, 0.40f, 0.46f, Headgear::Ponytail, Wear::Tank},
    {{0.36f, 0.22f, 0.14f}, {0.08f, 0.07f, 0.07f}, {0.85f, 0.15f, 0.20f}, {1.0f, 0.80f, 0.20f},
     {0.12f, 0.12f, 0.14f}, {0.96f, 0.96f, 0.96f}, {0.10f, 0.85f, 0.80f},
     0.64f, 0.82f, 0.38f, 0.86f, 0.23f, 0.62f, 0.18f, 0.42f, 0.48f, Headgear::Headphones, Wear::Jacket},
    {{1.0f, 0.86f, 0.76f}, {0.85f, 0.38f, 0.10f}, {0.10f, 0.60f, 0.60f}, {0.92f, 0.92f, 0.92f},
     {0.50f, 0.50f, 0.55f}, {0.98f, 0.55f, 0.15f}, {0.98f, 0.80f, 0.15f},
     0.56f, 0.66f, 0.34f, 0.64f, 0.21f, 0.52f, 0.16f, 0.40f, 0.46f, Headgear::Bun, Wear::Backpack},
    {{0.96f, 0.80f, 0.68f}, {0.35f, 0.22f, 0.10f}, {0.80f, 0.10f, 0.12f}, {0.98f, 0.98f, 0.98f},
     {0.12f, 0.16f, 0.36f}, {0.15f, 0.15f, 0.18f}, {0.30f, 0.20f, 0.12f},
     0.80f, 0.76f, 0.46f, 0.76f, 0.26f, 0.58f, 0.20f, 0.44f, 0.48f, Headgear::Beanie, Wear::Jersey},
    {{1.0f, 0.88f, 0.80f}, {0.98f, 0.88f, 0.45f}, {1.0f, 0.85f, 0.10f}, {0.90f, 0.20f, 0.20f},
     {0.30f, 0.35f, 0.80f}, {0.95f, 0.45f, 0.65f}, {0.95f, 0.95f, 0.98f},
     0.52f, 0.60f, 0.32f, 0.52f, 0.18f, 0.46f, 0.14f, 0.46f, 0.50f, Headgear::LongHair, Wear::Raincoat},
    {{0.70f, 0.74f, 0.80f}, {0.20f, 0.22f, 0.26f}, {0.95f, 0.55f, 0.10f}, {0.30f, 0.95f, 1.0f},
     {0.45f, 0.48f, 0.54f}, {0.22f, 0.24f, 0.28f}, {0.95f, 0.20f, 0.20f},
     0.72f, 0.70f, 0.72f, 0.40f, 0.26f, 0.50f, 0.18f, 0.46f, 0.40f, Headgear::Robot, Wear::Barrel},
};

const HeroLook& LookOf(int hero) {
  const int i = hero - GameModels::kFirstCatalogueLook;
  constexpr int count = static_cast<int>(sizeof kLooks / sizeof kLooks[0]);
  return kLooks[i < 0 ? 0 : (i >= count ? count - 1 : i)];
}

void Eyes(MeshBuilder& b, const HeroLook& l) {
  b.SetColor({0.12f, 0.12f, 0.15f});
  for (float x : {-0.09f, 0.09f}) b.Box({x, 0.03f, l.headW * 0.5f}, {0.06f, 0.07f, 0.02f});  // runners look ahead (+z)
}

void Head(MeshBuilder& b, const HeroLook& l) {
  const float w = l.headW, h = l.headH, top = h * 0.5f;
  if (l.headgear == Headgear::Robot) {
    b.SetColor(l.skin);
    b.BevelBox({0, 0, 0}, {w, h, w}, 0.04f);
    b.SetColor(l.trim);
    b.Box({0, 0.04f, w * 0.5f}, {w * 0.8f, 0.1f, 0.03f});          // the glowing visor
    b.SetColor(l.hair);
    for (float x : {-1.0f, 1.0f}) {
      b.SetPlacement({x * w * 0.5f, 0, 0}, Quaternion::Euler(0, 0, x * -90));
      b.Cylinder({0, 0, 0}, 0.08f, 0.06f, 8);                          // ear bolts
    }
    b.ResetPlacement();
    b.Cylinder({0, top, 0}, 0.025f, 0.22f, 6);                          // antenna
    b.SetColor(l.accent);
    b.Sphere({0, top + 0.26f, 0}, 0.06f, 4, 6);
    return;
  }
  b.SetColor(l.skin);
  b.BevelBox({0, 0, 0}, {w, h, w}, 0.08f);
  Eyes(b, l);
  b.SetColor(l.hair);
  switch (l.headgear) {
    case Headgear::Ponytail:
      b.Box({0, top - 0.04f, -0.03f}, {w + 0.04f, 0.1f, w + 0.02f});    // hair over the crown
      b.Box({0, 0.02f, -w * 0.5f - 0.02f}, {w + 0.02f, h * 0.7f, 0.06f});
      b.SetPlacement({0, top - 0.08f, -w * 0.5f - 0.06f}, Quaternion::Euler(-35, 0, 0));
      b.BevelBox({0, -0.2f, 0}, {0.12f, 0.42f, 0.12f}, 0.03f);         // the tail swinging back
      b.ResetPlacement();
      b.SetColor(l.accent);
      b.Box({0, top - 0.1f, -w * 0.5f - 0.06f}, {0.14f, 0.05f, 0.08f}); // the band
      break;
    case Headgear::Headphones:
      b.Box({0, top + 0.06f, -0.02f}, {w - 0.04f, 0.16f, w - 0.04f});   // a high flat top
      b.SetColor(l.accent);
      b.Box({0, top + 0.17f, 0}, {w + 0.16f, 0.05f, 0.08f});            // the band over it
      for (float x : {-1.0f, 1.0f}) {
        b.ResetPlacement();
        b.Box({x * (w * 0.5f + 0.06f), top * 0.5f + 0.06f, 0}, {0.04f, top + 0.2f, 0.08f});
        b.SetPlacement({x * (w * 0.5f + 0.02f), 0, 0}, Quaternion::Euler(0, 0, x * -90));
        b.Cylinder({0, 0, 0}, 0.12f, 0.1f, 10);                          // ear cups
      }
      b.ResetPlacement();
      break;
    case Headgear::Bun:
      b.Box({0, top - 0.03f, -0.02f}, {w + 0.04f, 0.1f, w + 0.04f});
      b.Box({0, 0.05f, -w * 0.5f - 0.02f}, {w + 0.04f, h * 0.6f, 0.06f});
      for (float x : {-1.0f, 1.0f}) b.Box({x * (w * 0.5f + 0.01f), 0.06f, -0.06f}, {0.04f, h * 0.5f, w * 0.6f});
      b.Sphere({0, top + 0.1f, -0.1f}, 0.13f, 4, 8);                    // the bun on top
      break;
    case Headgear::Beanie:
      b.Box({0, -0.02f, -w * 0.5f - 0.01f}, {w, h * 0.5f, 0.04f});     // hair at the back of the neck
      b.SetColor(l.top);
      b.Frustum({0, top - 0.08f, 0}, w * 0.62f, w * 0.42f, 0.2f, 8);
      b.SetColor(l.trim);
      b.Cylinder({0, top - 0.12f, 0}, w * 0.64f, 0.08f, 8);            // the turned-up rim
      b.Sphere({0, top + 0.17f, 0}, 0.09f, 4, 6);                       // the pompom
      break;
    case Headgear::LongHair:
      b.Box({0, top - 0.02f, 0}, {w + 0.06f, 0.1f, w + 0.06f});
      b.Box({0, top - 0.1f, w * 0.5f + 0.01f}, {w, 0.1f, 0.04f});       // the fringe
      b.Box({0, -0.12f, -w * 0.5f - 0.03f}, {w + 0.06f, h + 0.24f, 0.08f});
      for (float x : {-1.0f, 1.0f}) b.Box({x * (w * 0.5f + 0.02f), -0.06f, -0.04f}, {0.06f, h + 0.1f, w * 0.7f});
      b.SetColor(l.trim);
      for (float x : {-0.09f, 0.09f}) b.Box({x, 0.03f, w * 0.5f + 0.02f}, {0.13f, 0.12f, 0.01f});  // round glasses
      b.Box({0, 0.05f, w * 0.5f + 0.02f}, {0.06f, 0.02f, 0.01f});
      break;
    case Headgear::Robot:
      break;
  }
}

void Torso(MeshBuilder& b, const HeroLook& l) {
  const float w = l.torsoW, h = l.torsoH, d = l.torsoD;
  if (l.wear == Wear::Barrel) {
    b.SetColor(l.top);
    b.Cylinder({0, -h * 0.5f, 0}, d * 0.5f, h, 10);
    b.SetColor(l.trousers);
    b.Cylinder({0, -h * 0.5f - 0.02f, 0}, d * 0.5f + 0.02f, 0.12f, 10);  // the base ring
    b.Cylinder({0, h * 0.5f - 0.08f, 0}, d * 0.5f + 0.02f, 0.08f, 10);   // the shoulder ring
    b.SetColor(l.trim);
    b.Box({0, 0.05f, d * 0.5f - 0.02f}, {0.3f, 0.22f, 0.06f});         // the chest panel
    b.SetColor(l.accent);
    for (float x : {-0.08f, 0.0f, 0.08f}) b.Box({x, -0.12f, d * 0.5f}, {0.05f, 0.05f, 0.04f});
    b.SetColor(l.skin);
    b.Cylinder({0, h * 0.5f, 0}, 0.08f, 0.1f, 6);                       // the neck joint
    return;
  }
  b.SetColor(l.top);
  b.BevelBox({0, 0, 0}, {w, h, d}, 0.06f);
  b.SetColor(l.skin);
  b.Box({0, h * 0.5f + 0.04f, 0}, {0.16f, 0.1f, 0.16f});                // neck
  switch (l.wear) {
    case Wear::Tank:
      b.SetColor(l.accent);
      b.Box({0, -h * 0.5f + 0.06f, 0}, {w + 0.02f, 0.08f, d + 0.02f});  // belt
      b.SetColor(l.trim);
      b.Box({0, 0.08f, d * 0.5f}, {w * 0.5f, 0.18f, 0.02f});            // a print on the front
      break;
    case Wear::Jacket:
      b.SetColor(l.trim);
      b.Box({0, 0, d * 0.5f}, {0.05f, h - 0.06f, 0.02f});               // the zip
      b.Box({0, -h * 0.5f + 0.04f, 0}, {w + 0.02f, 0.08f, d + 0.02f});
      b.SetColor(l.top);
      b.Box({0, h * 0.5f - 0.02f, -0.04f}, {w * 0.7f, 0.12f, d * 0.7f});  // the turned-up collar
      break;
    case Wear::Backpack:
      b.SetColor(l.trim);
      b.Box({0, -h * 0.5f + 0.05f, 0}, {w + 0.02f, 0.1f, d + 0.02f});
      b.SetColor(l.accent);
      b.BevelBox({0, 0.02f, -d * 0.5f - 0.12f}, {w * 0.8f, h * 0.8f, 0.24f}, 0.05f);
      b.SetColor(l.hair);
      for (float x : {-0.14f, 0.14f}) b.Box({x, 0.08f, 0}, {0.06f, h * 0.7f, d + 0.04f});  // straps
      break;
    case Wear::Jersey:
      b.SetColor(l.trim);
      for (float y : {-0.14f, 0.0f}) b.Box({0, y, 0}, {w + 0.02f, 0.06f, d + 0.02f});  // stripes
      for (float x : {-1.0f, 1.0f}) b.BevelBox({x * (w * 0.5f - 0.06f), h * 0.5f, 0}, {0.3f, 0.14f, d + 0.06f}, 0.04f);  // pads
      break;
    case Wear::Raincoat:
      b.SetPlacement({0, -h * 0.5f - 0.18f, 0});
      b.Frustum({0, 0, 0}, w * 0.66f, w * 0.5f, 0.26f, 8);                // the coat's skirt
      b.ResetPlacement();
      b.SetColor(l.trim);
      b.Box({0, h * 0.5f - 0.06f, 0}, {w + 0.04f, 0.12f, d + 0.04f});   // the scarf
      b.Box({0.12f, h * 0.5f - 0.26f, d * 0.5f + 0.03f}, {0.1f, 0.3f, 0.04f});
      b.SetColor({0.2f, 0.2f, 0.2f});
      for (float y : {0.1f, -0.05f, -0.2f}) b.Box({0, y, d * 0.5f}, {0.05f, 0.05f, 0.02f});  // buttons
      break;
    case Wear::Barrel:
      break;
  }
}

void Arm(MeshBuilder& b, const HeroLook& l) {
  const float length = l.armL;
  if (l.wear == Wear::Barrel) {
    b.SetColor(l.trousers);
    b.Cylinder({0, -length, 0}, l.armW * 0.5f, length, 6);
    b.SetColor(l.hair);
    b.Box({0, -length - 0.06f, 0.03f}, {0.18f, 0.12f, 0.16f});          // the claw
    return;
  }
  b.SetColor(l.wear == Wear::Tank ? l.skin : l.top);
  b.BevelBox({0, -length * 0.5f, 0}, {l.armW, length, l.armW}, 0.03f);
  if (l.wear == Wear::Tank) {
    b.SetColor(l.accent);
    b.Box({0, -length * 0.55f, 0}, {l.armW + 0.03f, 0.06f, l.armW + 0.03f});  // elbow pads
  }
  if (l.wear == Wear::Jersey) {
    b.SetColor(l.accent);
    b.BevelBox({0, -length - 0.08f, 0}, {0.22f, 0.2f, 0.22f}, 0.04f);      // hockey gloves
    return;
  }
  b.SetColor(l.skin);
  b.Box({0, -length - 0.06f, 0}, {l.armW * 0.85f, 0.13f, l.armW * 0.85f});
}

void Leg(MeshBuilder& b, const HeroLook& l) {
  const float length = l.legL;
  b.SetColor(l.trousers);
  if (l.wear == Wear::Barrel) {
    b.Cylinder({0, -length, 0}, l.legW * 0.5f, length, 6);
  } else {
    b.BevelBox({0, -length * 0.5f, 0}, {l.legW, length, l.legW}, 0.03f);
  }
  b.SetColor(l.shoe);
  if (l.wear == Wear::Raincoat) {
    b.Box({0, -length + 0.06f, 0.02f}, {l.legW + 0.04f, 0.24f, l.legW + 0.06f});  // wellington boots
  }
  b.Box({0, -length - 0.04f, 0.04f}, {l.legW + 0.02f, 0.12f, l.legW + 0.12f});
}

}  // namespace

std::string GameModels::HeroPieceName(int hero, HeroPiece piece) {
  static constexpr const char* kPieces[] = {"Head", "Torso", "Arm", "Leg"};
  char id[8];
  std::snprintf(id, sizeof id, "%03d", hero);
  return std::string("Hero") + id + kPieces[static_cast<int>(piece)];
}

Mesh GameModels::HeroPieceOf(int hero, HeroPiece piece) {
  const HeroLook& look = LookOf(hero);
  MeshBuilder b;
  switch (piece) {
    case HeroPiece::Head: Head(b, look); break;
    case HeroPiece::Torso: Torso(b, look); break;
    case HeroPiece::Arm: Arm(b, look); break;
    case HeroPiece::Leg: Leg(b, look); break;
  }
  return b.Build(HeroPieceName(hero, piece));
}
}  // namespace assets
