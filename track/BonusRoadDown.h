#pragma once
// A tile of the bonus road. The runner's first step on it this pass may spring it (percentPlay in a
// hundred): the tile sinks a little, rises back to where it was, waits a moment drawn in timeFall and
// then drops away under the runner's feet. The collider sits on this component's object; the object
// moved up and down is parentTran. The runner's ground probe reads GetStatusTrap: a dropping tile is
// no ground, so a runner standing on it falls with it.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace track {
class BonusRoadDown : public platform::engine::Behaviour<BonusRoadDown> {
 public:
  static constexpr const char* kClassName = "BonusRoadDown";
  static void Register(platform::engine::ClassBuilder<BonusRoadDown>& b);

  void OnEnable() override;   // a new pass of the segment: the tile back in place and unsprung
  void Update() override;     // the phase under way, one frame of it
  void OnCollisionEnter(const platform::physics::Collision& collision) override;

  bool GetStatusTrap() const { return startRunTrap; }  // the tile is dropping away
  void StartTrap();                                    // the drop begins (a delayed call by name)

  platform::engine::Object* parentTran = nullptr;  // the object moved up and down
  platform::engine::Vector2 timeFall{0.1f, 0.5f};  // range of the pause between the rise and the drop, seconds
  float timeDownStart = 0.2f;            // the sink
  float timeDownEnd = 0.4f;              // the rise back
  float timeDownTrap = 2.0f;             // the drop
  float speedDownStart = 16;             // units per second
  float speedDownEnd = 8;
  float speedDownTrap = 70;
  bool statusRun = false;                // stepped on during this pass
  float runStart = 0, runEnd = 0, runTrap = 0;  // time spent in each phase
  bool startRunStart = false, startRunEnd = false, startRunTrap = false;
  int percentPlay = 100;                 // chance in percent that a step springs the tile

 private:
  // Moves parentTran by `speed` for this frame's share of a phase of `length` seconds; true once the
  // phase is over. The last frame is cut to what is left, so a phase covers speed x length exactly.
  bool RunPhase(float& spent, float length, float speed);
  void KeepOrigin();                     // remembers parentTran's place once, before it first moves

  platform::engine::Vector3 originPoint;           // parentTran's place in its segment, taken at the first pass
  bool haveOrigin = false;
};
}  // namespace track
