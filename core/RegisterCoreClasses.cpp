/*
 * Passes the component classes of core/ one by one to the engine's class registry. A class here,
 * such as TextLoading, brings its name as kClassName and a static Register that hands its callable
 * methods, fields and references to a ClassBuilder.
 */
#include "core/RegisterCoreClasses.h"

#include "core/CheckActiveMain.h"
#include "core/DebugController.h"
#include "core/ItemAddHero.h"
#include "core/ListCharacterUse.h"
#include "core/ListResourcesGame.h"
#include "core/LoadController.h"
#include "core/LoadDataGame.h"
#include "core/MessageBonusFirst.h"
#include "core/MessageBuyKeys.h"
#include "core/MessagePauseGame.h"
#include "core/MessageSaveMe.h"
#include "core/MessageTimeCount.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "core/PanelShowUseItem.h"
#include "core/RunEffectPanel.h"
#include "core/TextLoading.h"
#include "core/UpdateCountTime.h"
#include "platform/engine/Behaviour.h"

namespace core {
// A new component class of core/ needs its header above and its own line here. RegisterClass is
// given the type alone, so the name and the member list have to come from the class itself.
// SaveLoadData has no line, being a plain class of static functions.
void RegisterCoreClasses() {
  platform::engine::RegisterClass<Modules>();
  platform::engine::RegisterClass<LoadDataGame>();
  platform::engine::RegisterClass<LoadController>();
  platform::engine::RegisterClass<ListResourcesGame>();
  platform::engine::RegisterClass<ListCharacterUse>();
  platform::engine::RegisterClass<CheckActiveMain>();
  platform::engine::RegisterClass<TextLoading>();
  platform::engine::RegisterClass<DebugController>();
  platform::engine::RegisterClass<RunEffectPanel>();
  platform::engine::RegisterClass<PageMainGame>();
  platform::engine::RegisterClass<PanelShowUseItem>();
  platform::engine::RegisterClass<MessagePauseGame>();
  platform::engine::RegisterClass<MessageTimeCount>();
  platform::engine::RegisterClass<MessageSaveMe>();
  platform::engine::RegisterClass<MessageBonusFirst>();
  platform::engine::RegisterClass<MessageBuyKeys>();
  platform::engine::RegisterClass<UpdateCountTime>();
  platform::engine::RegisterClass<ItemAddHero>();
}
}  // namespace core
