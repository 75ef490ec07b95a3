/*
 * Publishes a text field through Modules and, when checkFPS is set, lets two repeating timers
 * append to it and trim it, so it can briefly run a few lines over the limit.
 */
#include "core/DebugController.h"

#include "core/Modules.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

#include <cstdio>

namespace core {
void DebugController::Register(platform::engine::ClassBuilder<DebugController>& b) {
  b.Method("AddFps", &DebugController::AddFps);
  b.Method("TrimLines", &DebugController::TrimLines);
  b.Ref("textDebug", &DebugController::textDebug);
  b.Field("checkFPS", &DebugController::checkFPS);
}

void DebugController::Awake() { Modules::textDebug = textDebug; }

void DebugController::OnDestroy() {
  // Clears the shared pointer only while it is still this controller's, so another one's text
  // stays registered.
  if (Modules::textDebug == textDebug) Modules::textDebug = nullptr;
}

void DebugController::Start() {
  if (!checkFPS) return;
  InvokeRepeating(&DebugController::AddFps, 1.0f, 1.0f);
  InvokeRepeating(&DebugController::TrimLines, 3.0f, 3.0f);
}

void DebugController::AddFps() {
  if (!textDebug) return;
  const float frame = platform::engine::Time::SmoothDeltaTime();
  char line[48];
  // A zero frame time prints 0 instead of dividing by it; 0.02 s prints 50.
  std::snprintf(line, sizeof line, "\nFPS:%g", frame > 0 ? 1.0 / frame : 0.0);
  textDebug->SetText(textDebug->GetText() + line);
}

void DebugController::TrimLines() {
  if (!textDebug) return;
  const std::string& text = textDebug->GetText();
  int breaks = 0;
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] != '\n') continue;
    // Counted from the end; fewer breaks leave the text untouched.
    if (++breaks == kMaxLines) {
      textDebug->SetText(text.substr(i + 1));
      return;
    }
  }
}
}  // namespace core
