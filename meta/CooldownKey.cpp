/*
 * Sets the shared cooldown dialog up for keys; a turned-back clock clears and saves totalKey.
 */
#include "meta/CooldownKey.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"

namespace meta {
CooldownKey::CooldownKey() {
  SetKind({"GetKey", "Key", "cooldownKey", &AllLanguages::menuGetKeys, &AllLanguages::menuNoteKeys,
           &core::Modules::totalKey, &core::Modules::SaveKey});
}
}  // namespace meta
