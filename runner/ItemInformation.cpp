#include "runner/ItemInformation.h"

void ItemInformation::Register(engine::ClassBuilder<ItemInformation>& b) {
  b.Method("CallStart", &ItemInformation::CallStart);
  b.Field("typeItem", &ItemInformation::typeItem);
  b.Field("percentShow", &ItemInformation::percentShow);
  b.Field("passes", &ItemInformation::passes);
}

void ItemInformation::CallStart() { ++passes; }
