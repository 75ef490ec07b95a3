/*
 * Hands the mesh library a maker function for each model name, and builds the sky dome and the
 * coin. Register works through a fixed table first, then generates the names of the numbered
 * heroes, boards and letters in loops. A name the library refuses is logged, and the remaining
 * ones are still registered.
 */
#include "assets/GameModels.h"

#include "platform/base/Log.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

#include <string>
#include <utility>

namespace assets {
using platform::engine::Color;
using platform::render::Mesh;
using platform::render::MeshBuilder;
using platform::engine::Quaternion;

void GameModels::Register() {
  using Maker = Mesh (*)();
  // Train takes an argument, so captureless lambdas wrap it to fit the plain function pointer
  // type.
  static constexpr std::pair<const char*, Maker> kModels[] = {
      {"Dome", &Dome},
      {"Coin", &Coin},
      {"Road", &Road},
      {"Rail", &Rail},
      {"Wall", &Wall},
      {"BarrierLow", &BarrierLow},
      {"BarrierHigh", &BarrierHigh},
      {"Bush", &Bush},
      {"Block", &Block},
      {"Train", [] { return Train(1); }},
      {"Train2", [] { return Train(2); }},
      {"Train3", [] { return Train(3); }},
      {"RampSlope", &RampSlope},
      {"BonusRoad", &BonusRoad},
      {"CityPanel", &CityPanel},
      {"Building", &Building},
      {"LampPost", &LampPost},
      {"SignalLight", &SignalLight},
      {"Tree", &Tree},
      {"Magnet", &Magnet},
      {"Sneaker", &Sneaker},
      {"Jetpack", &Jetpack},
      {"Multiplier", &Multiplier},
      {"Hoverbike", &Hoverbike},
      {"Key", &Key},
      {"MysteryBox", &MysteryBox},
      {"Balloon", &Balloon},
      {"Trampoline", &Trampoline},
      {"Board", &Board},
      {"MissionStar", &MissionStar},
      {"MissionHeart", &MissionHeart},
      {"MissionGem", &MissionGem},
      {"MissionCup", &MissionCup},
      {"HeroHead", &HeroHead},
      {"HeroTorso", &HeroTorso},
      {"HeroArm", &HeroArm},
      {"HeroLeg", &HeroLeg},
      {"ChaserHead", &ChaserHead},
      {"ChaserTorso", &ChaserTorso},
      {"ChaserArm", &ChaserArm},
      {"ChaserLeg", &ChaserLeg},
      {"PoliceCar", &PoliceCar},
  };
  // Set before the loops run, so a second call returns at once instead of offering the library the
  // same names again.
  static bool registered = false;
  if (registered) return;
  registered = true;
  platform::render::MeshLibrary& library = platform::render::MeshLibrary::Shared();
  for (const auto& [name, make] : kModels) {
    if (!library.Register(name, make)) platform::base::LogF(platform::base::LogLevel::Error, "the mesh '%s' is taken", name);
  }
  // The makers below capture loop values and so cannot be plain function pointers like those in
  // the table.
  auto add = [&library](const std::string& name, platform::render::MeshLibrary::Maker make) {
    if (!library.Register(name, std::move(make))) {
      platform::base::LogF(platform::base::LogLevel::Error, "the mesh '%s' is taken", name.c_str());
    }
  };
  // Both ends are inclusive: heroes 2 to 7 give 24 pieces. Raising kLastHeroLook to 8 without a
  // new row in kLooks would register Hero008 as a copy of the last look, because LookOf clamps its
  // index.
  for (int hero = kFirstCatalogueLook; hero <= kLastHeroLook; ++hero) {
    for (HeroPiece piece : {HeroPiece::Head, HeroPiece::Torso, HeroPiece::Arm, HeroPiece::Leg}) {
      // Captured by value, so the maker does not depend on the loop variables.
      add(HeroPieceName(hero, piece), [hero, piece] { return HeroPieceOf(hero, piece); });
    }
  }
  for (int board = kFirstCatalogueLook; board <= kLastBoardLook; ++board) {
    add(BoardName(board), [board] { return BoardOf(board); });
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // The std::string comes first so that + appends the character; on a bare literal it would
    // offset the pointer.
    add(std::string("Letter") + letter, [letter] { return Letter(letter); });
  }
}

Mesh GameModels::Dome() {
  MeshBuilder b;
  // Even up to 30 degrees, all the sky a runner's camera sees, so the turning sky leaves the view still.
  b.Dome(1, 6, 24, {0.62f, 0.82f, 1.0f}, {0.22f, 0.50f, 0.94f}, 30);
  return b.Build("Dome");
}

Mesh GameModels::Coin() {
  MeshBuilder b;
  b.SetFaceShading(true);  // drawn unlit so it shines whichever way it turns; the faces still show
  // Standing on its rim and facing the runner: an upright ten-sided cylinder turned to lie along z,
  // a paler emblem a centimetre proud of each face. A run has dozens of coins in view.
  const Quaternion standing = Quaternion::Euler(90, 0, 0);
  const Color emblem{1.0f, 0.93f, 0.55f};
  b.SetPlacement({0, 0, 0}, standing);
  // Starts at -0.06 and is 0.12 tall, so the coin is centred on its origin and spins in place.
  b.Cylinder({0, -0.06f, 0}, 0.4f, 0.12f, 10);
  b.SetColor(emblem);
  b.Disc({0, 0.07f, 0}, 0.22f, 10, emblem, emblem);
  // The extra half turn about x carries the same disc, at local y 0.07, to the opposite face and
  // points it outwards.
  b.SetPlacement({0, 0, 0}, standing * Quaternion::Euler(180, 0, 0));
  b.Disc({0, 0.07f, 0}, 0.22f, 10, emblem, emblem);
  return b.Build("Coin");
}
}  // namespace assets
