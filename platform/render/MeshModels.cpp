/*
 * Makes each plain shape in a MeshBuilder of its own and returns the finished mesh under a name,
 * with the side count appended for cylinders and cones.
 */
#include "platform/render/MeshModels.h"

#include "platform/render/MeshBuilder.h"

namespace platform::render {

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
  // Starting at y = -0.5 with a height of 1 puts the top at 0.5, which centres the shape on its
  // origin.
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

Mesh MeshModels::Wedge() {
  MeshBuilder b;
  b.Wedge({0, 0, 0}, {1, 1, 1}, 4);
  return b.Build("Wedge");
}

}  // namespace platform::render
