/*
 * Sets the shared cooldown dialog up for hoverboards; a turned-back clock clears and saves
 * totalSkis.
 */
#include "meta/CooldownSkis.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"

namespace meta {
CooldownSkis::CooldownSkis() {
  SetKind({"GetSkis", "Skis", "cooldownSkis", &AllLanguages::menuGetHoverboard, &AllLanguages::menuNoteHoverboard,
           &core::Modules::totalSkis, &core::Modules::SaveSkis});
}
}  // namespace meta
