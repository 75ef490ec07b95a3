#pragma once
// The slow bend of the rendered world while running: each of the four parameters of the object's
// curved-world effect drifts in a straight line, at a rate drawn at random and scaled by the run
// speed, until it reaches one of its bounds; it rests there one physics step and sets off again.
// Only the picture bends. With the curved-world setting off the object hides itself at start and
// the world is drawn flat.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"

namespace platform::render {
class CurvedWorld;
}  // namespace platform::render

namespace track {
class CurvedController : public platform::engine::Behaviour<CurvedController> {
 public:
  static constexpr const char* kClassName = "CurvedController";
  static void Register(platform::engine::ClassBuilder<CurvedController>& b);

  void Start() override;
  void FixedUpdate() override;

  platform::render::CurvedWorld* myCurved = nullptr;   // the effect on this object, taken at start
  float minXBend = 0, maxXBend = 0;          // horizontal bend bounds
  float minYBend = 0, maxYBend = 0;          // vertical bend bounds
  float minXBias = 0, maxXBias = 0;          // horizontal bias bounds
  float minYBias = 0, maxYBias = 0;          // vertical bias bounds
  platform::engine::Vector2 speedXBend{-0.01f, 0.01f};  // drift rate range per physics step, before the run speed
  platform::engine::Vector2 speedYBend{-0.01f, 0.01f};
  platform::engine::Vector2 speedXBias{-0.01f, 0.01f};
  platform::engine::Vector2 speedYBias{-0.01f, 0.01f};
  bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;  // has a rate
  float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;                    // current rates

 private:
  // One step of one parameter: draw a rate when it has none, else move and stop at a bound.
  static void Drift(float& parameter, bool& running, float& rate, platform::engine::Vector2 range, float minimum,
                    float maximum);
};
}  // namespace track
