#include "online/LoadListEnemy.h"

#include "core/Modules.h"

void LoadListEnemy::Register(engine::ClassBuilder<LoadListEnemy>& b) {
  b.Method("CallStart", &LoadListEnemy::CallStart);
  b.Ref("fbController", &LoadListEnemy::fbController);
  b.Field("statusPost", &LoadListEnemy::statusPost);
}

void LoadListEnemy::CallStart() {
  statusPost = false;
  Modules::fbAvatarEnemy.clear();
  Modules::fbNameEnemy.clear();
  Modules::fbHighScore.clear();
}
