#include "core/ListCharacterUse.h"

#include "core/Modules.h"
#include "platform/engine/Engine.h"

void ListCharacterUse::Register(engine::ClassBuilder<ListCharacterUse>& b) {
  b.RefList("listHeroUse", &ListCharacterUse::listHeroUse);
  b.RefList("listSkisUse", &ListCharacterUse::listSkisUse);
}

void ListCharacterUse::Awake() {
  engine::Object* root = &GetObject();
  while (root->Parent()) root = root->Parent();
  GetObject().GetEngine().DontDestroyOnLoad(root);
}

void ListCharacterUse::Start() {
  Modules::listHeroUse = listHeroUse;
  Modules::listSkisUse = listSkisUse;
}
