#include "runner/ItemInformation.h"

#include "platform/engine/Object.h"

void ItemInformation::Register(engine::ClassBuilder<ItemInformation>& b) {
  b.Method("CallStart", &ItemInformation::CallStart);
  b.Method("ResetItem", &ItemInformation::ResetItem);
  b.Field("typeItem", &ItemInformation::typeItem);
  b.Field("percentShow", &ItemInformation::percentShow);
  b.Ref("objectOther", &ItemInformation::objectOther);
  b.Ref("pointFllow", &ItemInformation::pointFllow);
  b.Ref("meshShow", &ItemInformation::meshShow);
  b.Field("speedRotate", &ItemInformation::speedRotate);
  b.Field("heightItem", &ItemInformation::heightItem);
  b.Field("valueText", &ItemInformation::valueText);
  b.Field("indexText", &ItemInformation::indexText);
  b.Field("checkShowItems", &ItemInformation::checkShowItems);
  b.Field("startNow", &ItemInformation::startNow);
  b.Field("passes", &ItemInformation::passes);
}

void ItemInformation::ResetItem() {
  startNow = false;
  if (meshShow) meshShow->SetLocalEulerAngles({0, 0, 0});
}

void ItemInformation::CallStart() { ++passes; }
