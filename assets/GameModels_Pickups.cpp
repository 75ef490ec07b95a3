/*
 * Builds the models of pickups, rideable things, mission items and block letters from coloured
 * primitives. A method fills its own local MeshBuilder and returns the named mesh from Build, so
 * the methods share nothing but constants. The builder carries state: the colour and placement set
 * last apply to the parts that follow, which makes the order of calls matter. The numbers fit
 * together when a box is placed by its centre, and a cylinder, cone or frustum by the middle of
 * its base, rising along y.
 */
#include "assets/GameModels.h"

#include "platform/render/MeshBuilder.h"

#include <string>

namespace assets {
using platform::engine::Color;
using platform::render::Mesh;
using platform::render::MeshBuilder;
using platform::engine::Quaternion;

namespace {
constexpr Color kSilver{0.86f, 0.88f, 0.92f};
constexpr Color kDark{0.18f, 0.18f, 0.22f};
}  // namespace

Mesh GameModels::Magnet() {
  MeshBuilder b;
  // A horseshoe: two red legs joined at the top, silver tips at the bottom.
  b.SetColor({0.92f, 0.16f, 0.16f});
  // The bar ends at y = 0.2, where the legs begin, and its width of 1.0 matches their outer edges
  // at x = -0.5 and 0.5.
  b.Box({0, 0.35f, 0}, {1.0f, 0.3f, 0.3f});
  for (float x : {-0.35f, 0.35f}) {
    // Red has to be set again on each pass, because the first leg's tip leaves the builder on
    // silver.
    b.SetColor({0.92f, 0.16f, 0.16f});
    b.Box({x, -0.05f, 0}, {0.3f, 0.5f, 0.3f});
    b.SetColor(kSilver);
    b.Box({x, -0.42f, 0}, {0.3f, 0.24f, 0.3f});
  }
  return b.Build("Magnet");
}

Mesh GameModels::Sneaker() {
  MeshBuilder b;
  b.SetColor({0.98f, 0.98f, 0.98f});
  b.Box({0, -0.3f, 0.05f}, {0.45f, 0.14f, 1.0f});                 // sole
  b.SetColor({0.15f, 0.55f, 0.98f});
  b.BevelBox({0, -0.08f, 0.15f}, {0.42f, 0.3f, 0.75f}, 0.06f);    // upper
  b.BevelBox({0, 0.15f, -0.25f}, {0.42f, 0.45f, 0.35f}, 0.06f);   // ankle
  b.SetColor({1.0f, 0.85f, 0.2f});
  for (float side : {-1.0f, 1.0f}) {
    // One factor mirrors both the offset and the tilt: side = -1 gives x = -0.22 and -20 degrees,
    // side = 1 gives 0.22 and 20. The wing itself is then a box at the local origin.
    b.SetPlacement({side * 0.22f, 0.05f, -0.1f}, Quaternion::Euler(0, 0, side * 20));
    b.Box({0, 0, 0}, {0.04f, 0.35f, 0.25f});                       // wings
  }
  return b.Build("Sneaker");
}

Mesh GameModels::Jetpack() {
  MeshBuilder b;
  b.SetColor({0.62f, 0.30f, 0.85f});
  for (float x : {-0.22f, 0.22f}) b.Cylinder({x, -0.4f, 0}, 0.2f, 0.8f, 8);
  b.SetColor(kSilver);
  b.Box({0, 0.05f, 0.05f}, {0.5f, 0.5f, 0.2f});
  for (float x : {-0.22f, 0.22f}) {
    b.SetColor({1.0f, 0.55f, 0.10f});
    // The nose cone starts at y = 0.4, the top of a tank that rises 0.8 from -0.4.
    b.Cone({x, 0.4f, 0}, 0.2f, 0.25f, 8);
    b.SetColor(kDark);
    // The nozzle's wider end points down: radius 0.16 at y = -0.55 narrows to 0.12 at -0.4, where
    // the tank begins.
    b.Frustum({x, -0.55f, 0}, 0.16f, 0.12f, 0.15f, 8);
  }
  return b.Build("Jetpack");
}

Mesh GameModels::Multiplier() {
  MeshBuilder b;
  // A green badge with a white cross: the score multiplier.
  b.SetPlacement({0, 0, 0}, Quaternion::Euler(90, 0, 0));
  b.SetColor({0.20f, 0.80f, 0.35f});
  // Starting at -0.08 with a height of 0.16 centres the disc on the origin, so after the quarter
  // turn it fills z from -0.08 to 0.08.
  b.Cylinder({0, -0.08f, 0}, 0.5f, 0.16f, 10);
  b.SetColor({0.98f, 0.98f, 0.98f});
  for (float angle : {45.0f, -45.0f}) {
    // Replaces the disc's quarter turn. At z = -0.09 a bar 0.06 deep spans -0.12 to -0.06, so it
    // sinks 0.02 into the badge and stands 0.04 out of its -z face; a change to the disc's
    // thickness has to move this too.
    b.SetPlacement({0, 0, -0.09f}, Quaternion::Euler(0, 0, angle));
    b.Box({0, 0, 0}, {0.12f, 0.62f, 0.06f});
  }
  return b.Build("Multiplier");
}

Mesh GameModels::Hoverbike() {
  MeshBuilder b;
  b.SetColor({1.0f, 0.52f, 0.12f});
  b.BevelBox({0, 0, 0}, {0.5f, 0.35f, 1.4f}, 0.08f);
  b.SetColor(kDark);
  b.Box({0, 0.28f, -0.3f}, {0.35f, 0.2f, 0.4f});                  // seat
  b.Box({0, 0.4f, 0.5f}, {0.8f, 0.08f, 0.08f});                   // handlebar
  b.SetColor({0.4f, 0.9f, 1.0f});
  for (float z : {-0.5f, 0.5f}) b.Box({0, -0.25f, z}, {0.6f, 0.1f, 0.35f});  // glowing pads
  return b.Build("Hoverbike");
}

Mesh GameModels::Key() {
  MeshBuilder b;
  b.SetColor({0.25f, 0.85f, 0.95f});
  b.SetPlacement({0, 0.25f, 0}, Quaternion::Euler(90, 0, 0));
  b.Cylinder({0, -0.06f, 0}, 0.25f, 0.12f, 8);                      // bow
  // Without this the shank and bits would take on the bow's quarter turn and its lift of 0.25.
  b.ResetPlacement();
  // The shank's top at y = 0.15 reaches into the bow, whose rim goes down to y = 0, so the two
  // join without a gap.
  b.Box({0, -0.15f, 0}, {0.1f, 0.6f, 0.1f});                       // shank
  b.Box({0.1f, -0.35f, 0}, {0.16f, 0.08f, 0.1f});                  // bit
  b.Box({0.1f, -0.2f, 0}, {0.12f, 0.08f, 0.1f});
  return b.Build("Key");
}

Mesh GameModels::MysteryBox() {
  MeshBuilder b;
  b.SetColor({0.55f, 0.25f, 0.85f});
  b.BevelBox({0, 0, 0}, {0.9f, 0.9f, 0.9f}, 0.08f);
  b.SetColor({1.0f, 0.85f, 0.2f});
  // Both bands are 0.95 across a 0.9 box and so stand out by 0.025. This one runs round the four
  // sides, the next over the top and bottom; where they cross they lie in one plane, which doesn't
  // show as they share a colour.
  b.Box({0, 0, 0}, {0.95f, 0.16f, 0.95f});                          // ribbon
  b.Box({0, 0, 0}, {0.16f, 0.95f, 0.95f});
  return b.Build("MysteryBox");
}

Mesh GameModels::Balloon() {
  MeshBuilder b;
  b.SetColor({0.98f, 0.30f, 0.45f});
  b.Sphere({0, 1.6f, 0}, 1.0f, 6, 10);
  b.SetColor({0.95f, 0.85f, 0.7f});
  // The origin is the foot of the string, not the middle of the balloon. The string ends at y =
  // 0.7, level with the tip of the knot.
  b.Cylinder({0, 0, 0}, 0.02f, 0.7f, 4);                            // string
  b.SetColor({0.80f, 0.20f, 0.35f});
  b.Cone({0, 0.55f, 0}, 0.12f, 0.15f, 6);                           // knot
  return b.Build("Balloon");
}

Mesh GameModels::Trampoline() {
  MeshBuilder b;
  b.SetColor({0.95f, 0.35f, 0.55f});
  b.Cylinder({0, 0.1f, 0}, 0.6f, 0.12f, 10);                          // frame
  b.SetColor({0.2f, 0.2f, 0.28f});
  // The mat tops out at y = 0.25 against 0.22 for the wider frame, so it shows as a raised disc
  // inside a rim.
  b.Cylinder({0, 0.15f, 0}, 0.5f, 0.1f, 10);                           // mat
  b.SetColor({0.85f, 0.88f, 0.92f});
  for (float a : {0.0f, 120.0f, 240.0f}) {
    // Turning about y carries the same local box, 0.5 out along z, to three evenly spaced spots
    // under the frame.
    b.SetPlacement({0, 0, 0}, Quaternion::Euler(0, a, 0));
    b.Box({0, -0.2f, 0.5f}, {0.08f, 0.6f, 0.08f});                     // legs
  }
  return b.Build("Trampoline");
}

Mesh GameModels::Board() {
  MeshBuilder b;
  b.SetColor({0.15f, 0.80f, 0.85f});
  b.BevelBox({0, 0.08f, 0}, {0.7f, 0.1f, 1.8f}, 0.04f);
  b.SetColor({1.0f, 0.90f, 0.25f});
  // The stripe lies on the deck: its underside and the deck's top are both at y = 0.13.
  b.Box({0, 0.14f, 0}, {0.2f, 0.02f, 1.5f});
  b.SetColor({0.5f, 0.95f, 1.0f});
  for (float z : {-0.55f, 0.55f}) b.Box({0, 0.0f, z}, {0.5f, 0.06f, 0.3f});  // hover pads
  return b.Build("Board");
}

// ---- mission items and challenge letters ----

Mesh GameModels::MissionStar() {
  MeshBuilder b;
  // Five golden points round a hub, standing up and facing the runner.
  b.SetColor({1.0f, 0.82f, 0.12f});
  b.SetPlacement({0, 0, 0}, Quaternion::Euler(90, 0, 0));
  b.Cylinder({0, -0.1f, 0}, 0.22f, 0.2f, 10);
  for (int i = 0; i < 5; ++i) {
    // The first pass matters even at 0 degrees, as it replaces the hub's quarter turn. The points
    // then follow at 72, 144, 216 and 288 degrees, and their bases at 0.15 are hidden inside the
    // hub's radius of 0.22.
    b.SetPlacement({0, 0, 0}, Quaternion::Euler(0, 0, 72.0f * static_cast<float>(i)));
    b.Cone({0, 0.15f, 0}, 0.17f, 0.4f, 4);
  }
  return b.Build("MissionStar");
}

Mesh GameModels::MissionHeart() {
  MeshBuilder b;
  // Two red lobes over a point.
  b.SetColor({0.92f, 0.12f, 0.25f});
  for (float x : {-0.17f, 0.17f}) b.Sphere({x, 0.12f, 0}, 0.24f, 5, 8);
  // Half a turn about x points the cone down: its base is at y = 0.05, within the lobes, and its
  // tip at -0.45.
  b.SetPlacement({0, 0.05f, 0}, Quaternion::Euler(180, 0, 0));
  b.Cone({0, 0, 0}, 0.36f, 0.5f, 8);
  return b.Build("MissionHeart");
}

Mesh GameModels::MissionGem() {
  MeshBuilder b;
  // A cut blue stone: a low crown over a deep point.
  b.SetColor({0.25f, 0.65f, 1.0f});
  b.Frustum({0, 0.05f, 0}, 0.4f, 0.25f, 0.2f, 8);
  b.SetColor({0.12f, 0.45f, 0.92f});
  // The flipped cone shares the crown's lower radius of 0.4, its 8 sides and its height of y =
  // 0.05. Keep these equal or a step shows at the stone's widest edge.
  b.SetPlacement({0, 0.05f, 0}, Quaternion::Euler(180, 0, 0));
  b.Cone({0, 0, 0}, 0.4f, 0.45f, 8);
  return b.Build("MissionGem");
}

Mesh GameModels::MissionCup() {
  MeshBuilder b;
  // A trophy: a bowl on a stem on a foot, with two handles.
  b.SetColor({0.98f, 0.72f, 0.15f});
  // The bowl widens from 0.16 to 0.32 going up. The stem rises from -0.25 to meet it at y = 0, and
  // the foot's top is at -0.25.
  b.Frustum({0, 0.0f, 0}, 0.16f, 0.32f, 0.38f, 10);
  b.Cylinder({0, -0.25f, 0}, 0.06f, 0.25f, 6);
  b.SetColor({0.75f, 0.45f, 0.12f});
  b.Box({0, -0.3f, 0}, {0.36f, 0.1f, 0.36f});
  b.SetColor({0.98f, 0.72f, 0.15f});
  for (float x : {-0.34f, 0.34f}) b.Box({x, 0.2f, 0}, {0.08f, 0.22f, 0.08f});
  return b.Build("MissionCup");
}

namespace {
// The letters on a 5 x 7 grid, top row first; '#' is a block.
constexpr const char* kLetterRows[26][7] = {
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"},  // I
    {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."},  // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"},  // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"},  // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
};
constexpr float kLetterBlock = 0.16f;  // a grid cell: a letter is 0.8 m wide and 1.12 m high
}  // namespace

Mesh GameModels::Letter(char letter) {
  MeshBuilder b;
  // Anything but a capital, lower case included, gives a mesh without boxes that still carries its
  // name. The test also keeps the table index within 0 to 25.
  if (letter < 'A' || letter > 'Z') return b.Build(std::string("Letter") + letter);
  b.SetColor({0.98f, 0.45f, 0.10f});
  const auto& rows = kLetterRows[letter - 'A'];
  // Each run of blocks in a row is one box, so a letter is a dozen boxes or so.
  for (int row = 0; row < 7; ++row) {
    // Row 0 is the top of the letter and row 3 lies on y = 0, so centres run from 0.48 down to
    // -0.48.
    const float y = (3.0f - static_cast<float>(row)) * kLetterBlock;
    // The loop header has no step, since the body moves on by one over a gap or jumps to the end
    // of a run.
    for (int column = 0; column < 5;) {
      if (rows[row][column] != '#') {
        ++column;
        continue;
      }
      int end = column;
      while (end < 5 && rows[row][end] == '#') ++end;
      const float width = static_cast<float>(end - column) * kLetterBlock;
      // The middle of the run, measured from the grid's middle at 2.5 cells. For "#...#" the first
      // run is column 0, end 1, giving (0.5 - 2.5) * 0.16 = -0.32; a full row gives x = 0 and a
      // width of 0.8.
      const float x = (static_cast<float>(column + end) * 0.5f - 2.5f) * kLetterBlock;
      b.Box({x, y, 0}, {width, kLetterBlock, kLetterBlock * 1.2f});
      column = end;
    }
  }
  return b.Build(std::string("Letter") + letter);
}
}  // namespace assets
