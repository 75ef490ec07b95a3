/*
 * Runs the new-best page from its opening to the choice of the next page. CallStart fills the
 * labels, puts a copy of the character in use at its starting point and starts the count-up; it
 * does not activate the page itself. Update then carries the copy forward frame by frame, and
 * TapContinue hides the page and opens the next. The score, the box count and the page containers
 * are shared through core::Modules.
 */
#include "online/PageHighScore.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "online/HeroShowcase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/StateReport.h"
#include "platform/ui/Text.h"
#include "runner/EffectUpScore.h"
#include "runner/HeroController.h"

#include <string>

namespace online {
// The strings are the names these members go by outside the class, so they have to stay the same
// when a member is renamed. myHero is left out because CallStart supplies it at run time.
void PageHighScore::Register(platform::engine::ClassBuilder<PageHighScore>& b) {
  b.Method("CallStart", &PageHighScore::CallStart);
  b.Method("TapContinue", &PageHighScore::TapContinue);
  b.Ref("textHighScore", &PageHighScore::textHighScore);
  b.Ref("textTitleHighScore", &PageHighScore::textTitleHighScore);
  b.Ref("textTapToContinue", &PageHighScore::textTapToContinue);
  b.Ref("stageHero", &PageHighScore::stageHero);
  b.Field("pointBeginHero", &PageHighScore::pointBeginHero);
  b.Field("angleBeginHero", &PageHighScore::angleBeginHero);
  b.Field("pointShowHero", &PageHighScore::pointShowHero);
  b.Field("speedMove", &PageHighScore::speedMove);
}

void PageHighScore::Awake() {
  // The callback captures this, so OnDestroy has to remove the section before the page is gone.
  platform::engine::StateReport::SetSection("highScore", [this] {
    const auto text = [](const platform::ui::Text* t) { return t ? t->GetText() : std::string(); };
    return platform::data::Json{{"shown", core::Modules::containHighScore && core::Modules::containHighScore->ActiveInHierarchy()},
                          {"title", text(textTitleHighScore)},
                          {"tapToContinue", text(textTapToContinue)},
                          {"score", platform::engine::RoundToInt(core::Modules::totalScore)},
                          {"hero", HeroShowcase::Report(myHero)}};
  });
}

void PageHighScore::OnDestroy() { platform::engine::StateReport::RemoveSection("highScore"); }

void PageHighScore::Update() {
  if (platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape)) TapContinue();
  if (myHero) {
    // Scaled by the frame time to keep the pace independent of the frame rate: speed 1 and a frame
    // of 0.02 s give a step of 0.02. MoveTowards stops at the target, so the copy does not
    // overshoot.
    const float step = speedMove * GetObject().GetEngine().GetTime().deltaTime;
    myHero->SetLocalPosition(platform::engine::Vector3::MoveTowards(myHero->LocalPosition(), pointShowHero, step));
  }
}

void PageHighScore::CallStart() {
  meta::LanguageText::Set(textTitleHighScore, meta::AllLanguages::otherNewHighScore, true);
  meta::LanguageText::Set(textTapToContinue, meta::AllLanguages::otherTapContinue, true);
  if (auto* stage = stageHero ? stageHero->GetComponent<HeroShowcase>() : nullptr) {
    platform::engine::Object* hero = HeroShowcase::HeroInUse();
    const auto* controller = hero ? hero->GetComponent<runner::HeroController>() : nullptr;
    stage->Show(myHero, hero, pointBeginHero, angleBeginHero, 1, controller ? controller->aniRunNormal : "");
  }
  if (!textHighScore) return;
  // Halves go to the even neighbour: 1234.5 counts up to 1234, and 1235.5 to 1236.
  const int best = platform::engine::RoundToInt(platform::engine::RoundHalfEven(core::Modules::totalScore));
  runner::EffectUpScore::CountUp(textHighScore, static_cast<float>(best));
}

void PageHighScore::TapContinue() {
  // Once the page is hidden, a second tap or back key ends here and cannot open the next page
  // twice.
  if (core::Modules::containHighScore && !core::Modules::containHighScore->ActiveInHierarchy()) return;
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  if (core::Modules::containHighScore) core::Modules::containHighScore->SetActive(false);
  if (core::Modules::totalMysteryBox > 0) {
    core::Modules::nextPageOpenBox = "ShowAchievement";
    core::Modules::OpenPage(core::Modules::containOpenBox);
  } else {
    core::Modules::OpenPage(core::Modules::containAchievement);
  }
}
}  // namespace online
