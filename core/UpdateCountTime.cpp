/*
 * Counts timeBegin down by one per call and shows it; at zero it sets the time scale back to 1,
 * hides parentMe and destroys its own object.
 */
#include "core/UpdateCountTime.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace core {
void UpdateCountTime::Register(platform::engine::ClassBuilder<UpdateCountTime>& b) {
  b.Method("UpdateValueCount", &UpdateCountTime::UpdateValueCount);
  b.Field("timeBegin", &UpdateCountTime::timeBegin);
  b.Ref("parentMe", &UpdateCountTime::parentMe);
  b.Ref("myText", &UpdateCountTime::myText);
}

void UpdateCountTime::Start() {
  if (!myText) myText = GetComponentInChildren<platform::ui::Text>();
  ShowNumber();
}

void UpdateCountTime::ShowNumber() {
  // Looked up here as well, so a call that comes before Start can still find the label.
  if (!myText) myText = GetComponentInChildren<platform::ui::Text>();
  if (myText) myText->SetText(std::to_string(timeBegin));
}

void UpdateCountTime::UpdateValueCount() {
  if (IsDestroyed()) return;
  --timeBegin;
  ShowNumber();
  if (timeBegin <= 0) {
    platform::engine::Time::SetTimeScale(1);
    if (parentMe) parentMe->SetActive(false);
    GetObject().GetEngine().Destroy(&GetObject());
  }
}
}  // namespace core
