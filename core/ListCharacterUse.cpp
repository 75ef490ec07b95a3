/*
 * Keeps its object alive across scene loads and copies its two template lists into Modules at
 * start. On destruction it clears a shared list only if that still equals its own, sparing one
 * replaced since.
 */
#include "core/ListCharacterUse.h"

#include "core/Modules.h"
#include "platform/engine/Engine.h"

namespace core {
void ListCharacterUse::Register(platform::engine::ClassBuilder<ListCharacterUse>& b) {
  b.RefList("listHeroUse", &ListCharacterUse::listHeroUse);
  b.RefList("listSkisUse", &ListCharacterUse::listSkisUse);
}

void ListCharacterUse::Awake() { GetObject().GetEngine().DontDestroyOnLoad(&GetObject()); }

void ListCharacterUse::Start() {
  Modules::listHeroUse = listHeroUse;
  Modules::listSkisUse = listSkisUse;
}

void ListCharacterUse::OnDestroy() {
  if (Modules::listHeroUse == listHeroUse) Modules::listHeroUse.clear();
  if (Modules::listSkisUse == listSkisUse) Modules::listSkisUse.clear();
}
}  // namespace core
