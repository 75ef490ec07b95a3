#pragma once
// The builders behind the mesh library's names: plain shapes (white, for a material to tint) and
// models that read as what they are, coloured by vertex (drawn with a white material). Models for
// objects sized by their collider's scale fill the unit box around their origin, as the collider
// does; the others are in metres with their feet or base at the origin.

#include "platform/render/Mesh.h"

namespace engine {

class MeshModels {
 public:
  // Shapes.
  static Mesh Box();                 // unit cube
  static Mesh BevelBox();            // unit cube, edges cut
  static Mesh Cylinder(int sides);   // unit diameter and height, centred
  static Mesh Cone(int sides);       // unit base diameter and height, centred
  static Mesh Sphere();              // unit diameter, low poly
  static Mesh Disc();                // unit diameter, facing up, alpha falling off to the edge
  static Mesh Dome();                // unit radius, seen from inside, even sky blue up to 30 degrees, deeper above
  static Mesh Coin();                // a flat cylinder standing up, facing along z
  static Mesh Wedge();               // unit box ramp rising towards +z

  // Track (unit box).
  static Mesh Road();                // ground with a gravel bed and lane dividers
  static Mesh Rail();                // two rails on sleepers
  static Mesh Wall();                // a row of house fronts facing the road
  static Mesh BarrierLow();
  static Mesh BarrierHigh();
  static Mesh Bush();
  static Mesh Block();               // a stack of crates
  static Mesh Train(int carriages);  // carriages in a row filling the box
  static Mesh RampSlope();
  static Mesh BonusRoad();
  static Mesh CityPanel();           // far skyline, facing -z

  // Scenery (metres).
  static Mesh Building();            // 10 m block with window rows
  static Mesh LampPost();
  static Mesh SignalLight();         // post with three lamps
  static Mesh Tree();

  // Pickups (metres, centred).
  static Mesh Magnet();
  static Mesh Sneaker();
  static Mesh Jetpack();
  static Mesh Multiplier();
  static Mesh Hoverbike();
  static Mesh Key();
  static Mesh MysteryBox();
  static Mesh Balloon();
  static Mesh Trampoline();
  static Mesh Board();

  // Characters (metres).
  static Mesh HeroHead();
  static Mesh HeroTorso();
  static Mesh HeroArm();             // hangs down from its shoulder at the origin
  static Mesh HeroLeg();             // hangs down from its hip at the origin
  static Mesh ChaserHead();
  static Mesh ChaserTorso();
  static Mesh ChaserArm();
  static Mesh ChaserLeg();
  static Mesh PoliceCar();
};

}  // namespace engine
