#include "meta/CooldownSkis.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"

CooldownSkis::CooldownSkis() {
  SetKind({"GetSkis", "Skis", "cooldownSkis", &AllLanguages::menuGetHoverboard, &AllLanguages::menuNoteHoverboard,
           &Modules::totalSkis, &Modules::SaveSkis});
}
