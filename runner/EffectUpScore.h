#pragma once
// Counts a text up to a number over a few physics steps while the text pulses: it grows towards
// colorEffect and addSizeFont larger over the first half, shrinks back over the second, and ends
// showing the exact number in the text's own colour and size.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace runner {
class EffectUpScore : public platform::engine::Behaviour<EffectUpScore> {
 public:
  static constexpr const char* kClassName = "EffectUpScore";
  static void Register(platform::engine::ClassBuilder<EffectUpScore>& b);

  void Start() override;
  void FixedUpdate() override;

  void StartEffect(float scoreNew);
  // Counts `text` up from 0 to `value` with its own EffectUpScore, or shows `value` at once when the
  // text has none (pages whose counters may or may not pulse).
  static void CountUp(platform::ui::Text* text, float value);

  int timeEffect = 10;       // physics steps of the count
  int runTime = 0;           // steps done in the current half
  int timeHalfEffect = 5;    // steps of each half of the pulse (timeEffect / 2 at start)
  platform::engine::Color colorEffect{1.0f, 0.9215686f, 0.0156863f, 1.0f};  // at the height of the pulse
  int addSizeFont = 5;       // font size added at the height of the pulse
  platform::ui::Text* myText = nullptr;
  bool mesEffect = false;    // the effect is running
  platform::engine::Color oldColor;    // the text's own colour
  float oldSize = 20;        // the text's own font size
  float stepScore = 0;       // count added per step
  platform::engine::Color stepColor;   // colour change per step
  float stepSize = 0;        // font size change per step
  bool runUp = true;         // first half (growing) or second (shrinking)
  float scoreNew = 0;        // the number to count up to
  float scoreRun = 0;        // the number shown so far

 private:
  bool started = false;
  void ReadText();
};
}  // namespace runner
