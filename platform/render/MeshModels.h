#pragma once
// The builders behind the mesh library's plain shapes: white, for a material to tint, in a unit box
// around their origin.

#include "platform/render/Mesh.h"

namespace platform::render {

class MeshModels {
 public:
  static Mesh Box();                 // unit cube
  static Mesh BevelBox();            // unit cube, edges cut
  static Mesh Cylinder(int sides);   // unit diameter and height, centred
  static Mesh Cone(int sides);       // unit base diameter and height, centred
  static Mesh Sphere();              // unit diameter, low poly
  static Mesh Disc();                // unit diameter, facing up, alpha falling off to the edge
  static Mesh Wedge();               // unit box ramp rising towards +z
};

}  // namespace platform::render
