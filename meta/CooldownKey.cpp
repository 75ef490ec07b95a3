#include "meta/CooldownKey.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"

CooldownKey::CooldownKey() {
  SetKind({"GetKey", "Key", "cooldownKey", &AllLanguages::menuGetKeys, &AllLanguages::menuNoteKeys,
           &Modules::totalKey, &Modules::SaveKey});
}
