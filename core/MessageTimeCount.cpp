#include "core/MessageTimeCount.h"

#include "core/Modules.h"
#include "core/UpdateCountTime.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

void MessageTimeCount::Register(engine::ClassBuilder<MessageTimeCount>& b) {
  b.Method("StartCount", &MessageTimeCount::StartCount);
  b.Field("pointShow", &MessageTimeCount::pointShow);
  b.Field("numberBegin", &MessageTimeCount::numberBegin);
  b.Ref("effectTimeShow", &MessageTimeCount::effectTimeShow);
  b.Ref("textStartIn", &MessageTimeCount::textStartIn);
}

void MessageTimeCount::StartCount() {
  LanguageText::Set(textStartIn, AllLanguages::playStartIn, true);
  if (!effectTimeShow) return;
  engine::Object* copy = GetObject().GetEngine().Instantiate(*effectTimeShow, &GetObject());
  copy->SetLocalPosition(pointShow);
  copy->SetLocalRotation(engine::Quaternion::Identity());
  copy->SetActive(true);
  if (auto* count = copy->GetComponent<UpdateCountTime>()) {
    count->parentMe = &GetObject();
    count->timeBegin = numberBegin;
    count->ShowNumber();
  }
}
