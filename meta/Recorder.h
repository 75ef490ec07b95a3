#pragma once
// Gameplay videos over the platform's recorder: recording is possible once the recorder says it is
// ready; a recording made and not yet uploaded can be shared. Every operation answers whether it
// was done (false while recording is not possible, or when the recording could not start). A
// recording that fails (no file could be made, a full disk) is over: no video is left to share, and
// `lastFailure` says why. `changes` counts the recorder's events, so the menu knows when to look again.

#include "platform/engine/Behaviour.h"

#include <string>

namespace platform::recorder {
class GameplayRecorder;
}  // namespace platform::recorder

namespace meta {
class Recorder : public platform::engine::Behaviour<Recorder> {
 public:
  static constexpr const char* kClassName = "Recorder";
  static void Register(platform::engine::ClassBuilder<Recorder>& b);

  // The recorder the game uses; without one set, a build without a recording facility.
  static void SetService(platform::recorder::GameplayRecorder* service);
  static platform::recorder::GameplayRecorder& Service();

  void Awake() override;
  void Update() override;  // delivers the recorder's events
  void OnDestroy() override;

  bool StartRecord();
  bool StopRecord();
  bool PauseRecord();
  bool ResumeRecord();
  bool TakeThumbnail();
  bool PlayRecord();
  bool ShareRecord();

  static inline Recorder* Instance = nullptr;
  bool isEnable = false;          // recording is possible
  bool isAvailableVideo = false;  // a recording exists that has not been uploaded
  std::string lastFailure;        // why the latest recording failed ("" when it did not)
  int changes = 0;                // events received from the recorder (ready, uploaded, failed)
};
}  // namespace meta
