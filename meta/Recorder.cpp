#include "meta/Recorder.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "platform/recorder/GameplayRecorder.h"

#include <cmath>
#include <string>

namespace meta {
namespace {
platform::recorder::GameplayRecorder* current = nullptr;
}  // namespace

void Recorder::Register(platform::engine::ClassBuilder<Recorder>& b) {
  b.Method("StartRecord", &Recorder::StartRecord);
  b.Method("StopRecord", &Recorder::StopRecord);
  b.Method("PauseRecord", &Recorder::PauseRecord);
  b.Method("ResumeRecord", &Recorder::ResumeRecord);
  b.Method("ShareRecord", &Recorder::ShareRecord);
  b.Field("isEnable", &Recorder::isEnable);
  b.Field("isAvailableVideo", &Recorder::isAvailableVideo);
}

void Recorder::SetService(platform::recorder::GameplayRecorder* service) { current = service; }

platform::recorder::GameplayRecorder& Recorder::Service() {
  static platform::recorder::NoGameplayRecorder none;
  return current ? *current : none;
}

void Recorder::Awake() {
  Instance = this;
  Service().OnReadyForRecording([this](bool ready) { isEnable = ready; });
  Service().OnUploadCompleted([this] { isAvailableVideo = false; });
}

void Recorder::Update() { Service().Poll(); }

void Recorder::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  Service().OnReadyForRecording(nullptr);
  Service().OnUploadCompleted(nullptr);
}

bool Recorder::StartRecord() {
  if (!isEnable) return false;
  Service().Start();
  isAvailableVideo = true;
  return true;
}

bool Recorder::StopRecord() {
  if (!isEnable) return false;
  Service().Stop();
  return true;
}

bool Recorder::PauseRecord() {
  if (!isEnable || !Service().IsRecording()) return false;
  Service().Pause();
  return true;
}

bool Recorder::ResumeRecord() {
  if (!isEnable || !Service().IsPaused()) return false;
  Service().Resume();
  return true;
}

bool Recorder::TakeThumbnail() {
  if (!isEnable) return false;
  Service().TakeThumbnail();
  return true;
}

bool Recorder::PlayRecord() {
  if (!isEnable) return false;
  Service().PlayLastRecording();
  return true;
}

bool Recorder::ShareRecord() {
  if (!isEnable) return false;
  Service().SetMetadata("name", AllLanguages::Pick(AllLanguages::notifiTitle, core::Modules::indexLanguage));
  Service().SetMetadata("score", std::to_string(static_cast<long long>(std::lround(core::Modules::totalScore))));
  Service().ShowShareDialog();
  return true;
}
}  // namespace meta
