#include "platform/render/MeshModels.h"

#include "platform/render/MeshBuilder.h"

namespace engine {

Mesh MeshModels::Box() {
  MeshBuilder b;
  b.Box({0, 0, 0}, {1, 1, 1});
  return b.Build("Box");
}

Mesh MeshModels::BevelBox() {
  MeshBuilder b;
  b.BevelBox({0, 0, 0}, {1, 1, 1}, 0.12f);
  return b.Build("BevelBox");
}

Mesh MeshModels::Cylinder(int sides) {
  MeshBuilder b;
  b.Cylinder({0, -0.5f, 0}, 0.5f, 1, sides);
  return b.Build("Cylinder" + std::to_string(sides));
}

Mesh MeshModels::Cone(int sides) {
  MeshBuilder b;
  b.Cone({0, -0.5f, 0}, 0.5f, 1, sides);
  return b.Build("Cone" + std::to_string(sides));
}

Mesh MeshModels::Sphere() {
  MeshBuilder b;
  b.Sphere({0, 0, 0}, 0.5f, 5, 8);
  return b.Build("Sphere");
}

Mesh MeshModels::Disc() {
  MeshBuilder b;
  b.Disc({0, 0, 0}, 0.5f, 16, {0, 0, 0, 0.55f}, {0, 0, 0, 0});
  return b.Build("Disc");
}

Mesh MeshModels::Dome() {
  MeshBuilder b;
  // Even up to 30 degrees, all the sky a runner's camera sees, so the turning sky leaves the view still.
  b.Dome(1, 6, 24, {0.62f, 0.82f, 1.0f}, {0.22f, 0.50f, 0.94f}, 30);
  return b.Build("Dome");
}

Mesh MeshModels::Coin() {
  MeshBuilder b;
  b.SetFaceShading(true);  // drawn unlit so it shines whichever way it turns; the faces still show
  // Standing on its rim and facing the runner: an upright ten-sided cylinder turned to lie along z,
  // a paler emblem a centimetre proud of each face. A run has dozens of coins in view.
  const Quaternion standing = Quaternion::Euler(90, 0, 0);
  const Color emblem{1.0f, 0.93f, 0.55f};
  b.SetPlacement({0, 0, 0}, standing);
  b.Cylinder({0, -0.06f, 0}, 0.4f, 0.12f, 10);
  b.SetColor(emblem);
  b.Disc({0, 0.07f, 0}, 0.22f, 10, emblem, emblem);
  b.SetPlacement({0, 0, 0}, standing * Quaternion::Euler(180, 0, 0));
  b.Disc({0, 0.07f, 0}, 0.22f, 10, emblem, emblem);
  return b.Build("Coin");
}

Mesh MeshModels::Wedge() {
  MeshBuilder b;
  b.Wedge({0, 0, 0}, {1, 1, 1}, 4);
  return b.Build("Wedge");
}

}  // namespace engine
