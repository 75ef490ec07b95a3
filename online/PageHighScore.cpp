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

void PageHighScore::Register(engine::ClassBuilder<PageHighScore>& b) {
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
  engine::StateReport::SetSection("highScore", [this] {
    const auto text = [](const engine::Text* t) { return t ? t->GetText() : std::string(); };
    return platform::Json{{"shown", Modules::containHighScore && Modules::containHighScore->ActiveInHierarchy()},
                          {"title", text(textTitleHighScore)},
                          {"tapToContinue", text(textTapToContinue)},
                          {"score", engine::RoundToInt(Modules::totalScore)},
                          {"hero", HeroShowcase::Report(myHero)}};
  });
}

void PageHighScore::OnDestroy() { engine::StateReport::RemoveSection("highScore"); }

void PageHighScore::Update() {
  if (engine::Input::Current().KeyDown(engine::KeyCode::Escape)) TapContinue();
  if (myHero) {
    const float step = speedMove * GetObject().GetEngine().GetTime().deltaTime;
    myHero->SetLocalPosition(engine::Vector3::MoveTowards(myHero->LocalPosition(), pointShowHero, step));
  }
}

void PageHighScore::CallStart() {
  LanguageText::Set(textTitleHighScore, AllLanguages::otherNewHighScore, true);
  LanguageText::Set(textTapToContinue, AllLanguages::otherTapContinue, true);
  if (auto* stage = stageHero ? stageHero->GetComponent<HeroShowcase>() : nullptr) {
    engine::Object* hero = HeroShowcase::HeroInUse();
    const auto* controller = hero ? hero->GetComponent<HeroController>() : nullptr;
    stage->Show(myHero, hero, pointBeginHero, angleBeginHero, 1, controller ? controller->aniRunNormal : "");
  }
  if (!textHighScore) return;
  const int best = engine::RoundToInt(engine::RoundHalfEven(Modules::totalScore));
  if (auto* countUp = textHighScore->GetObject().GetComponent<EffectUpScore>()) {
    textHighScore->SetText("0");
    countUp->StartEffect(static_cast<float>(best));
  } else {
    textHighScore->SetText(std::to_string(best));
  }
}

void PageHighScore::TapContinue() {
  if (Modules::containHighScore && !Modules::containHighScore->ActiveInHierarchy()) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::containHighScore) Modules::containHighScore->SetActive(false);
  if (Modules::totalMysteryBox > 0) {
    Modules::nextPageOpenBox = "ShowAchievement";
    Modules::OpenPage(Modules::containOpenBox);
  } else {
    Modules::OpenPage(Modules::containAchievement);
  }
}
