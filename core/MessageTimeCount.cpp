/*
 * Starts a number count-down by copying a template under this object, placing the copy at
 * pointShow and handing it the start number; the UpdateCountTime on the copy does the counting.
 */
#include "core/MessageTimeCount.h"

#include "core/Modules.h"
#include "core/UpdateCountTime.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace core {
void MessageTimeCount::Register(platform::engine::ClassBuilder<MessageTimeCount>& b) {
  b.Method("StartCount", &MessageTimeCount::StartCount);
  b.Field("pointShow", &MessageTimeCount::pointShow);
  b.Field("numberBegin", &MessageTimeCount::numberBegin);
  b.Ref("effectTimeShow", &MessageTimeCount::effectTimeShow);
  b.Ref("textStartIn", &MessageTimeCount::textStartIn);
}

void MessageTimeCount::StartCount() {
  meta::LanguageText::Set(textStartIn, meta::AllLanguages::playStartIn, true);
  if (!effectTimeShow) return;
  platform::engine::Object* copy = GetObject().GetEngine().Instantiate(*effectTimeShow, &GetObject());
  copy->SetLocalPosition(pointShow);
  copy->SetLocalRotation(platform::engine::Quaternion::Identity());
  copy->SetActive(true);
  // Both fields are set before ShowNumber, so the copy begins at numberBegin (3 unless the scene
  // sets another) and not at the template's own value.
  if (auto* count = copy->GetComponent<UpdateCountTime>()) {
    count->parentMe = &GetObject();
    count->timeBegin = numberBegin;
    count->ShowNumber();
  }
}
}  // namespace core
