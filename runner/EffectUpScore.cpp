/*
 * Turns a text into a running counter: StartEffect works out the steps and FixedUpdate spends
 * them, with CountUp as the entry for pages. The steps are measured from the look ReadText found
 * first, so that look must be read before a pulse changes it. runUp and runTime carry the pulse
 * through growing and shrinking to a closing step that restores the saved look.
 */
#include "runner/EffectUpScore.h"

#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/ui/Text.h"

#include <string>

namespace runner {
namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(platform::engine::RoundHalfEven(v)); }

}  // namespace

void EffectUpScore::Register(platform::engine::ClassBuilder<EffectUpScore>& b) {
  b.Method("StartEffect", &EffectUpScore::StartEffect);
  b.Field("timeEffect", &EffectUpScore::timeEffect);
  b.Field("runTime", &EffectUpScore::runTime);
  b.Field("timeHalfEffect", &EffectUpScore::timeHalfEffect);
  b.Field("colorEffect", &EffectUpScore::colorEffect);
  b.Field("addSizeFont", &EffectUpScore::addSizeFont);
  b.Field("mesEffect", &EffectUpScore::mesEffect);
  b.Field("runUp", &EffectUpScore::runUp);
  b.Field("scoreNew", &EffectUpScore::scoreNew);
  b.Field("scoreRun", &EffectUpScore::scoreRun);
}

void EffectUpScore::Start() { ReadText(); }

void EffectUpScore::ReadText() {
  // A second read could take a colour from mid-pulse for the text's own.
  if (started) return;
  started = true;
  timeHalfEffect = timeEffect / 2;
  myText = GetComponent<platform::ui::Text>();
  if (myText) {
    oldColor = myText->GetColor();
    oldSize = static_cast<float>(myText->fontSize);
  }
}

void EffectUpScore::StartEffect(float value) {
  ReadText();  // a page may start the count in the frame that shows the text
  scoreNew = value;
  // A count of no steps shows the number at once, on the closing step.
  stepScore = timeEffect > 0 ? scoreNew / static_cast<float>(timeEffect) : scoreNew;
  const float half = timeHalfEffect > 0 ? static_cast<float>(timeHalfEffect) : 1.0f;
  // With timeHalfEffect 5 and addSizeFont 5 the font grows by 1 per step.
  stepColor = {(colorEffect.r - oldColor.r) / half, (colorEffect.g - oldColor.g) / half,
               (colorEffect.b - oldColor.b) / half, (colorEffect.a - oldColor.a) / half};
  stepSize = static_cast<float>(addSizeFont) / half;
  scoreRun = 0;
  runTime = 0;
  runUp = true;
  mesEffect = true;
}

void EffectUpScore::CountUp(platform::ui::Text* text, float value) {
  if (!text) return;
  if (auto* effect = text->GetObject().GetComponent<EffectUpScore>()) {
    text->SetText("0");
    effect->StartEffect(value);
  } else {
    text->SetText(std::to_string(Round(value)));
  }
}

void EffectUpScore::FixedUpdate() {
  if (!mesEffect) return;
  scoreRun += stepScore;
  // The pulse outlasts the count by two steps: the number holds at its target rather than pass it.
  if ((stepScore >= 0 && scoreRun > scoreNew) || (stepScore < 0 && scoreRun < scoreNew)) scoreRun = scoreNew;
  if (myText) myText->SetText(std::to_string(Round(scoreRun)));
  if (runTime < timeHalfEffect) {
    runTime += 1;
    if (!myText) return;
    const float sign = runUp ? 1.0f : -1.0f;
    const platform::engine::Color c = myText->GetColor();
    myText->SetColor({c.r + sign * stepColor.r, c.g + sign * stepColor.g, c.b + sign * stepColor.b,
                      c.a + sign * stepColor.a});
    myText->fontSize = Round(static_cast<float>(myText->fontSize) + sign * stepSize);
    return;
  }
  // With timeEffect 10, steps 1 to 5 grow, step 6 only turns the pulse round, steps 7 to 11 shrink
  // and step 12 closes.
  if (runUp) {
    runUp = false;
    runTime = 0;
    return;
  }
  mesEffect = false;
  if (myText) {
    // Repeated float steps and rounded font sizes can drift, so the end values are set outright.
    myText->SetText(std::to_string(Round(scoreNew)));
    myText->SetColor(oldColor);
    myText->fontSize = Round(oldSize);
  }
}
}  // namespace runner
