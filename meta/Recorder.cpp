/*
 * Puts one process-wide gameplay recorder behind a scene component and mirrors its state into
 * fields that others can read. Awake hooks three callbacks into the recorder, Update polls it, and
 * the callbacks set isEnable, isAvailableVideo and lastFailure, raising changes as they do. The
 * request methods turn back with false until the ready event has set isEnable.
 */
#include "meta/Recorder.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "platform/engine/StateReport.h"
#include "platform/recorder/GameplayRecorder.h"

#include <cmath>
#include <string>

namespace meta {
namespace {
// Borrowed, not owned: nothing here deletes it, so whoever sets it must keep it alive while it is
// in use. Destroying a Recorder leaves it set.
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
  b.Field("lastFailure", &Recorder::lastFailure);
}

void Recorder::SetService(platform::recorder::GameplayRecorder* service) { current = service; }

platform::recorder::GameplayRecorder& Recorder::Service() {
  // Built on the first call and kept, so callers get a valid reference even with no service set
  // and need no null check.
  static platform::recorder::NoGameplayRecorder none;
  return current ? *current : none;
}

void Recorder::Awake() {
  Instance = this;
  // This section and the three callbacks below capture this, which is why OnDestroy has to take
  // them back.
  platform::engine::StateReport::SetSection("recorder", [this] {
    return platform::data::Json{{"isEnable", isEnable},
                                {"isAvailableVideo", isAvailableVideo},
                                {"recording", Service().IsRecording()},
                                {"paused", Service().IsPaused()},
                                {"lastFailure", lastFailure}};
  });
  Service().OnReadyForRecording([this](bool ready) {
    isEnable = ready;
    ++changes;
  });
  Service().OnUploadCompleted([this] {
    isAvailableVideo = false;
    ++changes;
  });
  Service().OnRecordingFailed([this](const std::string& why) {
    isAvailableVideo = false;
    lastFailure = why;
    ++changes;
  });
}

void Recorder::Update() { Service().Poll(); }

// When a newer Awake has run, the section and callbacks in place are its own; clearing them here
// would cut off the live component.
void Recorder::OnDestroy() {
  if (Instance != this) return;  // a recorder of a newly loaded scene has taken over already
  Instance = nullptr;
  platform::engine::StateReport::RemoveSection("recorder");
  Service().OnReadyForRecording(nullptr);
  Service().OnUploadCompleted(nullptr);
  Service().OnRecordingFailed(nullptr);
}

bool Recorder::StartRecord() {
  if (!isEnable) return false;
  // Success is read from IsRecording after the call, and the fields change only once that check
  // has passed.
  Service().Start();
  // A recording that could not start (no file could be made) leaves the earlier video as it was.
  if (!Service().IsRecording()) return false;
  lastFailure.clear();
  isAvailableVideo = true;
  // A successful start counts as a change too, so readers of changes notice the new
  // isAvailableVideo.
  ++changes;
  return true;
}

// True means the request was passed on, not that a recording was running; PauseRecord and
// ResumeRecord check that state as well.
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
  // The score is rounded to a whole number, halves away from zero: 1234.5 is sent as 1235.
  Service().SetMetadata("score", std::to_string(static_cast<long long>(std::lround(core::Modules::totalScore))));
  Service().ShowShareDialog();
  return true;
}
}  // namespace meta
