/*
 * Makes a reward template's kind, text entry and amount range settable from scene data by name.
 */
#include "meta/ItemBonusInformation.h"

namespace meta {
void ItemBonusInformation::Register(platform::engine::ClassBuilder<ItemBonusInformation>& b) {
  b.Field("codeItem", &ItemBonusInformation::codeItem);
  b.Field("indexInfo", &ItemBonusInformation::indexInfo);
  b.Field("valueItem", &ItemBonusInformation::valueItem);
}
}  // namespace meta
