#include "online/RegisterOnlineClasses.h"

#include "online/GetCountryPlayer.h"
#include "online/HeroShowcase.h"
#include "online/LoadListEnemy.h"
#include "online/PageAchievement.h"
#include "online/PageConstructHero.h"
#include "online/PageHighScore.h"
#include "platform/engine/Behaviour.h"

void RegisterOnlineClasses() {
  engine::RegisterClass<LoadListEnemy>();
  engine::RegisterClass<GetCountryPlayer>();
  engine::RegisterClass<PageAchievement>();
  engine::RegisterClass<PageHighScore>();
  engine::RegisterClass<PageConstructHero>();
  engine::RegisterClass<HeroShowcase>();
}
