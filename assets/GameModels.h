#pragma once
// The game's models, registered with the engine's mesh library by name ("Coin", "Train2", "HeroTorso",
// ...): coloured by vertex (drawn with a white material). Models for objects sized by their collider's
// scale fill the unit box around their origin, as the collider does; the others are in metres with
// their feet or base at the origin.

#include "platform/render/Mesh.h"

#include <string>

namespace assets {
class GameModels {
 public:
  static void Register();            // every model below under its name; again is harmless

  // Shapes the game tunes.
  static platform::render::Mesh Dome();        // unit radius, seen from inside, even sky blue up to 30 degrees, deeper above
  static platform::render::Mesh Coin();        // a flat cylinder standing up, facing along z

  // Track (unit box).
  static platform::render::Mesh Road();        // ground with a gravel bed and lane dividers
  static platform::render::Mesh Rail();        // two rails on sleepers
  static platform::render::Mesh Wall();        // a row of house fronts facing the road
  static platform::render::Mesh BarrierLow();
  static platform::render::Mesh BarrierHigh();
  static platform::render::Mesh Bush();
  static platform::render::Mesh Block();       // a stack of crates
  static platform::render::Mesh Train(int carriages);  // carriages in a row filling the box
  static platform::render::Mesh RampSlope();
  static platform::render::Mesh BonusRoad();
  static platform::render::Mesh CityPanel();   // far skyline, facing -z

  // Scenery (metres).
  static platform::render::Mesh Building();    // 10 m block with window rows
  static platform::render::Mesh LampPost();
  static platform::render::Mesh SignalLight(); // post with three lamps
  static platform::render::Mesh Tree();

  // Pickups (metres, centred).
  static platform::render::Mesh Magnet();
  static platform::render::Mesh Sneaker();
  static platform::render::Mesh Jetpack();
  static platform::render::Mesh Multiplier();
  static platform::render::Mesh Hoverbike();
  static platform::render::Mesh Key();
  static platform::render::Mesh MysteryBox();
  static platform::render::Mesh Balloon();
  static platform::render::Mesh Trampoline();
  static platform::render::Mesh Board();
  // Mission items and challenge letters (metres, centred, facing the runner along -z).
  static platform::render::Mesh MissionStar();
  static platform::render::Mesh MissionHeart();
  static platform::render::Mesh MissionGem();
  static platform::render::Mesh MissionCup();
  static platform::render::Mesh Letter(char letter);  // 'A' to 'Z' as blocks of a 5 x 7 grid; another character gives an empty mesh

  // Characters (metres).
  static platform::render::Mesh HeroHead();
  static platform::render::Mesh HeroTorso();
  static platform::render::Mesh HeroArm();     // hangs down from its shoulder at the origin
  static platform::render::Mesh HeroLeg();     // hangs down from its hip at the origin
  static platform::render::Mesh ChaserHead();
  static platform::render::Mesh ChaserTorso();
  static platform::render::Mesh ChaserArm();
  static platform::render::Mesh ChaserLeg();
  static platform::render::Mesh PoliceCar();

  // The catalogue's other characters and boards ("002" onwards; the first is the runner and the
  // board above), each under its template's name: "Hero002Head" ... "Hero007Leg", "Board002" ...
  // "Board010".
  enum class HeroPiece { Head, Torso, Arm, Leg };
  static constexpr int kFirstCatalogueLook = 2, kLastHeroLook = 7, kLastBoardLook = 10;
  static std::string HeroPieceName(int hero, HeroPiece piece);
  static platform::render::Mesh HeroPieceOf(int hero, HeroPiece piece);
  static std::string BoardName(int board);
  static platform::render::Mesh BoardOf(int board);
};
}  // namespace assets
