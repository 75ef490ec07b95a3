#include "online/PageHighScore.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/StateReport.h"
#include "platform/ui/Text.h"
#include "runner/EffectUpScore.h"

#include <string>

void PageHighScore::Register(engine::ClassBuilder<PageHighScore>& b) {
  b.Method("CallStart", &PageHighScore::CallStart);
  b.Method("TapContinue", &PageHighScore::TapContinue);
  b.Ref("textHighScore", &PageHighScore::textHighScore);
  b.Ref("textTitleHighScore", &PageHighScore::textTitleHighScore);
  b.Ref("textTapToContinue", &PageHighScore::textTapToContinue);
}

void PageHighScore::Awake() {
  engine::StateReport::SetSection("highScore", [this] {
    const auto text = [](const engine::Text* t) { return t ? t->GetText() : std::string(); };
    return platform::Json{{"shown", Modules::containHighScore && Modules::containHighScore->ActiveInHierarchy()},
                          {"title", text(textTitleHighScore)},
                          {"tapToContinue", text(textTapToContinue)},
                          {"score", engine::RoundToInt(Modules::totalScore)}};
  });
}

void PageHighScore::OnDestroy() { engine::StateReport::RemoveSection("highScore"); }

void PageHighScore::Update() {
  if (engine::Input::Current().KeyDown(engine::KeyCode::Escape)) TapContinue();
}

void PageHighScore::CallStart() {
  LanguageText::Set(textTitleHighScore, AllLanguages::otherNewHighScore, true);
  LanguageText::Set(textTapToContinue, AllLanguages::otherTapContinue, true);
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
