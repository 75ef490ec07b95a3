#include "online/RegisterOnlineClasses.h"

#include "online/ColorBGWinLose.h"
#include "online/GetCountryPlayer.h"
#include "online/HeroShowcase.h"
#include "online/LoadListEnemy.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageResultOnline.h"
#include "online/NetworkMagnager.h"
#include "online/PageAchievement.h"
#include "online/PageConstructHero.h"
#include "online/PageHighScore.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "platform/engine/Behaviour.h"

void RegisterOnlineClasses() {
  engine::RegisterClass<LoadListEnemy>();
  engine::RegisterClass<GetCountryPlayer>();
  engine::RegisterClass<PageAchievement>();
  engine::RegisterClass<PageHighScore>();
  engine::RegisterClass<PageConstructHero>();
  engine::RegisterClass<HeroShowcase>();
  engine::RegisterClass<NetworkMagnager>();
  engine::RegisterClass<SendViewEnemyNew>();
  engine::RegisterClass<MessageFindOpponent>();
  engine::RegisterClass<RunEffectViewEnemy>();
  engine::RegisterClass<ColorBGWinLose>();
  engine::RegisterClass<MessageResultOnline>();
}
