#include "online/RegisterOnlineClasses.h"

#include "online/GetCountryPlayer.h"
#include "online/HeroShowcase.h"
#include "online/LoadListEnemy.h"
#include "online/PageAchievement.h"
#include "online/PageHighScore.h"
#include "platform/engine/Behaviour.h"

namespace online {
void RegisterOnlineClasses() {
  platform::engine::RegisterClass<LoadListEnemy>();
  platform::engine::RegisterClass<GetCountryPlayer>();
  platform::engine::RegisterClass<PageAchievement>();
  platform::engine::RegisterClass<PageHighScore>();
  platform::engine::RegisterClass<HeroShowcase>();
}
}  // namespace online
