/*
 * Runs the loading scene as a chain of delayed calls, each step scheduling the next: publish the
 * pools, start building the track, poll its progress, close the overlay, change scene.
 * CheckProgress reschedules itself until the pool reports completion.
 */
#include "core/LoadController.h"

#include "core/Modules.h"
#include "core/RunEffectPanel.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "track/CreatePoolTerrains.h"

namespace core {
void LoadController::Register(platform::engine::ClassBuilder<LoadController>& b) {
  b.Method("CallStart", &LoadController::CallStart);
  b.Method("CallRun", &LoadController::CallRun);
  b.Method("CheckProgress", &LoadController::CheckProgress);
  b.Method("NextScene", &LoadController::NextScene);
  b.Field("nameSceneLoad", &LoadController::nameSceneLoad);
  b.Field("colorStart", &LoadController::colorStart);
  b.Field("colorEnd", &LoadController::colorEnd);
  b.Field("startOnShow", &LoadController::startOnShow);
  b.Ref("poolTerrains", &LoadController::poolTerrains);
  b.Ref("poolOthers", &LoadController::poolOthers);
  b.Ref("imgProgress", &LoadController::imgProgress);
  b.Ref("effectPanel", &LoadController::effectPanel);
}

void LoadController::Start() {
  if (startOnShow) CallStart();
}

void LoadController::CallStart() {
  Modules::poolTerrains = poolTerrains;
  Modules::poolOthers = poolOthers;
  Invoke(&LoadController::CallRun, 1.0f);
}

void LoadController::CallRun() {
  if (poolTerrains) {
    // The delay in CallStart has already passed, so the loading page has had a second on screen
    // before building begins.
    if (auto* pool = poolTerrains->GetComponent<track::CreatePoolTerrains>()) pool->CallStart();
  }
  Invoke(&LoadController::CheckProgress, 0.02f);
}

void LoadController::CheckProgress() {
  auto* pool = poolTerrains ? poolTerrains->GetComponent<track::CreatePoolTerrains>() : nullptr;
  // Without a pool builder the progress counts as complete, so the sequence moves on instead of
  // polling forever.
  const float p = pool ? pool->GetPercent() : 1.0f;
  if (imgProgress) {
    imgProgress->SetFillAmount(p);
    // Halfway, at p = 0.5, the default colours blend to (0.6, 0.7, 0.2).
    imgProgress->SetColor(platform::engine::Color::Lerp(colorStart, colorEnd, p));
  }
  if (p < 1.0f) {
    Invoke(&LoadController::CheckProgress, 0.02f);
    return;
  }
  if (effectPanel) {
    effectPanel->SetActive(true);
    // The panel is activated before its component is asked to close; NextScene then waits 1.2 s.
    if (auto* overlay = effectPanel->GetComponent<RunEffectPanel>()) overlay->CallClose();
  }
  Invoke(&LoadController::NextScene, 1.2f);
}

void LoadController::NextScene() {
  CancelInvoke();
  GetObject().GetEngine().LoadScene(nameSceneLoad);
}
}  // namespace core
