#pragma once
// The game's models, registered with the engine's mesh library by name ("Coin", "Train2", "HeroTorso",
// ...): coloured by vertex (drawn with a white material). Models for objects sized by their collider's
// scale fill the unit box around their origin, as the collider does; the others are in metres with
// their feet or base at the origin.

#include "platform/render/Mesh.h"

#include <string>

class GameModels {
 public:
  static void Register();            // every model below under its name; again is harmless

  // Shapes the game tunes.
  static engine::Mesh Dome();        // unit radius, seen from inside, even sky blue up to 30 degrees, deeper above
  static engine::Mesh Coin();        // a flat cylinder standing up, facing along z

  // Track (unit box).
  static engine::Mesh Road();        // ground with a gravel bed and lane dividers
  static engine::Mesh Rail();        // two rails on sleepers
  static engine::Mesh Wall();        // a row of house fronts facing the road
  static engine::Mesh BarrierLow();
  static engine::Mesh BarrierHigh();
  static engine::Mesh Bush();
  static engine::Mesh Block();       // a stack of crates
  static engine::Mesh Train(int carriages);  // carriages in a row filling the box
  static engine::Mesh RampSlope();
  static engine::Mesh BonusRoad();
  static engine::Mesh CityPanel();   // far skyline, facing -z

  // Scenery (metres).
  static engine::Mesh Building();    // 10 m block with window rows
  static engine::Mesh LampPost();
  static engine::Mesh SignalLight(); // post with three lamps
  static engine::Mesh Tree();

  // Pickups (metres, centred).
  static engine::Mesh Magnet();
  static engine::Mesh Sneaker();
  static engine::Mesh Jetpack();
  static engine::Mesh Multiplier();
  static engine::Mesh Hoverbike();
  static engine::Mesh Key();
  static engine::Mesh MysteryBox();
  static engine::Mesh Balloon();
  static engine::Mesh Trampoline();
  static engine::Mesh Board();

  // Characters (metres).
  static engine::Mesh HeroHead();
  static engine::Mesh HeroTorso();
  static engine::Mesh HeroArm();     // hangs down from its shoulder at the origin
  static engine::Mesh HeroLeg();     // hangs down from its hip at the origin
  static engine::Mesh ChaserHead();
  static engine::Mesh ChaserTorso();
  static engine::Mesh ChaserArm();
  static engine::Mesh ChaserLeg();
  static engine::Mesh PoliceCar();

  // The catalogue's other characters and boards ("002" onwards; the first is the runner and the
  // board above), each under its template's name: "Hero002Head" ... "Hero007Leg", "Board002" ...
  // "Board010".
  enum class HeroPiece { Head, Torso, Arm, Leg };
  static constexpr int kFirstCatalogueLook = 2, kLastHeroLook = 7, kLastBoardLook = 10;
  static std::string HeroPieceName(int hero, HeroPiece piece);
  static engine::Mesh HeroPieceOf(int hero, HeroPiece piece);
  static std::string BoardName(int board);
  static engine::Mesh BoardOf(int board);
};
