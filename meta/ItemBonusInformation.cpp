#include "meta/ItemBonusInformation.h"

void ItemBonusInformation::Register(engine::ClassBuilder<ItemBonusInformation>& b) {
  b.Field("codeItem", &ItemBonusInformation::codeItem);
  b.Field("indexInfo", &ItemBonusInformation::indexInfo);
  b.Field("valueItem", &ItemBonusInformation::valueItem);
}
