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

void RegisterCoreClasses() {
  engine::RegisterClass<Modules>();
  engine::RegisterClass<LoadDataGame>();
  engine::RegisterClass<LoadController>();
  engine::RegisterClass<ListResourcesGame>();
  engine::RegisterClass<ListCharacterUse>();
  engine::RegisterClass<CheckActiveMain>();
  engine::RegisterClass<TextLoading>();
  engine::RegisterClass<DebugController>();
  engine::RegisterClass<RunEffectPanel>();
  engine::RegisterClass<PageMainGame>();
  engine::RegisterClass<PanelShowUseItem>();
  engine::RegisterClass<MessagePauseGame>();
  engine::RegisterClass<MessageTimeCount>();
  engine::RegisterClass<MessageSaveMe>();
  engine::RegisterClass<MessageBonusFirst>();
  engine::RegisterClass<MessageBuyKeys>();
  engine::RegisterClass<UpdateCountTime>();
  engine::RegisterClass<ItemAddHero>();
}
