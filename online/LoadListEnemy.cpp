#include "online/LoadListEnemy.h"

#include "core/Modules.h"

namespace online {
void LoadListEnemy::Register(platform::engine::ClassBuilder<LoadListEnemy>& b) {
  b.Method("CallStart", &LoadListEnemy::CallStart);
  b.Ref("fbController", &LoadListEnemy::fbController);
  b.Field("statusPost", &LoadListEnemy::statusPost);
}

void LoadListEnemy::CallStart() {
  statusPost = false;
  core::Modules::fbAvatarEnemy.clear();
  core::Modules::fbNameEnemy.clear();
  core::Modules::fbHighScore.clear();
}
}  // namespace online
