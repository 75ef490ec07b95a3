/*
 * Registers the component classes of online/ with the engine in a single call. RegisterClass takes
 * each class as a template argument, so its full definition is needed here, which is why every
 * header is included.
 */
#include "online/RegisterOnlineClasses.h"

#include "online/ButtonRoom.h"
#include "online/ColorBGWinLose.h"
#include "online/GetCountryPlayer.h"
#include "online/HeroShowcase.h"
#include "online/LoadListEnemy.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/MessageResultOnline.h"
#include "online/MessageRoom.h"
#include "online/NetworkMagnager.h"
#include "online/PageAchievement.h"
#include "online/PageConstructHero.h"
#include "online/PageHighScore.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "platform/engine/Behaviour.h"

namespace online {
// A new component in online/ needs both its include and a line here. As PageHighScore shows, the
// class itself brings its kClassName and a static Register that binds its methods and fields.
void RegisterOnlineClasses() {
  platform::engine::RegisterClass<LoadListEnemy>();
  platform::engine::RegisterClass<GetCountryPlayer>();
  platform::engine::RegisterClass<PageAchievement>();
  platform::engine::RegisterClass<PageHighScore>();
  platform::engine::RegisterClass<PageConstructHero>();
  platform::engine::RegisterClass<HeroShowcase>();
  platform::engine::RegisterClass<NetworkMagnager>();
  platform::engine::RegisterClass<SendViewEnemyNew>();
  platform::engine::RegisterClass<MessageFindOpponent>();
  platform::engine::RegisterClass<RunEffectViewEnemy>();
  platform::engine::RegisterClass<ColorBGWinLose>();
  platform::engine::RegisterClass<MessageResultOnline>();
  platform::engine::RegisterClass<MessageNetwork>();
  platform::engine::RegisterClass<MessageRoom>();
  platform::engine::RegisterClass<ButtonRoom>();
}
}  // namespace online
