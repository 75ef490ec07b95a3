#include "meta/RegisterMetaClasses.h"

#include "meta/ADSController.h"
#include "meta/Ad1.h"
#include "meta/Ad2.h"
#include "meta/Ad3.h"
#include "meta/Ad4.h"
#include "meta/AdFixedReward.h"
#include "meta/AutoScaleUILabel.h"
#include "meta/BuyItemController.h"
#include "meta/ButtonBuyItem.h"
#include "meta/ButtonDownItem.h"
#include "meta/ButtonItemBuy.h"
#include "meta/ButtonLanguage.h"
#include "meta/ButtonUpgradesItem.h"
#include "meta/CallNotifications.h"
#include "meta/ChallengeController.h"
#include "meta/CooldownKey.h"
#include "meta/CooldownSkis.h"
#include "meta/ItemBonusInformation.h"
#include "meta/MessageHouseAd.h"
#include "meta/MessageListLanguage.h"
#include "meta/MessageRate.h"
#include "meta/MessageSetting.h"
#include "meta/MissionsController.h"
#include "meta/PageOpenMysteryBox.h"
#include "meta/PageShopItems.h"
#include "meta/ProductButton.h"
#include "meta/Recorder.h"
#include "meta/Reward_Ad.h"
#include "meta/SkisController.h"
#include "meta/UpgradesController.h"
#include "platform/engine/Behaviour.h"

void RegisterMetaClasses() {
  engine::RegisterClass<SkisController>();
  engine::RegisterClass<MessageListLanguage>();
  engine::RegisterClass<MessageSetting>();
  engine::RegisterClass<MessageRate>();
  engine::RegisterClass<ADSController>();
  engine::RegisterClass<MessageHouseAd>();
  engine::RegisterClass<AdFixedReward>();
  engine::RegisterClass<Ad1>();
  engine::RegisterClass<Ad2>();
  engine::RegisterClass<Ad3>();
  engine::RegisterClass<Ad4>();
  engine::RegisterClass<Reward_Ad>();
  engine::RegisterClass<Recorder>();
  engine::RegisterClass<ButtonItemBuy>();
  engine::RegisterClass<MissionsController>();
  engine::RegisterClass<ChallengeController>();
  engine::RegisterClass<ButtonLanguage>();
  engine::RegisterClass<AutoScaleUILabel>();
  engine::RegisterClass<PageOpenMysteryBox>();
  engine::RegisterClass<ItemBonusInformation>();
  engine::RegisterClass<PageShopItems>();
  engine::RegisterClass<UpgradesController>();
  engine::RegisterClass<ButtonUpgradesItem>();
  engine::RegisterClass<BuyItemController>();
  engine::RegisterClass<ButtonBuyItem>();
  engine::RegisterClass<ButtonDownItem>();
  engine::RegisterClass<ProductButton>();
  engine::RegisterClass<CooldownKey>();
  engine::RegisterClass<CooldownSkis>();
  engine::RegisterClass<CallNotifications>();
}
