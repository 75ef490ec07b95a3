#pragma once
// Pulls coins towards an object: around the magnet power-up's model, or (for the sneakers and the
// hoverboard) the coins of the runner's lane that it passes over. Scans at most every 0.1 s of game time.

#include "platform/engine/Behaviour.h"
#include "runner/TypeMagnet.h"

#include <vector>

namespace platform::physics {
class Collider;
}  // namespace platform::physics

namespace runner {
class MagnetController : public platform::engine::Behaviour<MagnetController> {
 public:
  static constexpr const char* kClassName = "MagnetController";
  static void Register(platform::engine::ClassBuilder<MagnetController>& b);

  void FixedUpdate() override;

  void Scan();                                               // one look around (FixedUpdate paces it)
  void SetupCoins(platform::engine::Object* coin, platform::engine::Object* magnet);  // starts pulling one coin

  static constexpr float kScanPeriod = 0.1f;  // seconds of game time between scans
  static constexpr size_t kScanRoom = 256;     // colliders a scan holds without growing its scratch

  float radiusMagnet = 10;                 // radius of the pull
  float speedMove = 0.1f;                  // flight speed handed to each pulled coin, units per physics step
  float radiusEnd = 0.1f;                  // arrival distance handed to each pulled coin
  TypeMagnet typeMagnet = TypeMagnet::magnet;
  float oldTime = 0;                       // game time of the last scan
  int scans = 0;                           // scans made

 private:
  // The scratch of a scan, with its room made with the component (a copy makes its own), so that a
  // model worn for the first time in play scans without allocating.
  struct ScanScratch {
    std::vector<platform::physics::Collider*> list;
    ScanScratch() { list.reserve(kScanRoom); }
    ScanScratch(const ScanScratch&) : ScanScratch() {}
    ScanScratch& operator=(const ScanScratch&) { return *this; }
  };
  ScanScratch overlaps;
};
}  // namespace runner
