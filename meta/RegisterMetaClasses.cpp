/*
 * Hands a list of component types to the engine's RegisterClass, one call per type in a single
 * straight run. The types are template arguments, so the list is fixed when the program is built,
 * and a new component needs both its header above and a call below. No result is tested here. What
 * a class exposes is left to the class itself: ProductButton, Recorder and Reward_Ad, for example,
 * each have a kClassName and a static Register that names their methods, fields and references.
 */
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
#include "meta/MessageCopyText.h"
#include "meta/MessageHouseAd.h"
#include "meta/MessageListLanguage.h"
#include "meta/MessageRate.h"
#include "meta/MessageSetting.h"
#include "meta/MessageShareFB.h"
#include "meta/MissionsController.h"
#include "meta/PageOpenMysteryBox.h"
#include "meta/PageShopItems.h"
#include "meta/ProductButton.h"
#include "meta/Recorder.h"
#include "meta/Reward_Ad.h"
#include "meta/ShareAndRate.h"
#include "meta/SkisController.h"
#include "meta/UpgradesController.h"
#include "platform/engine/Behaviour.h"

namespace meta {
void RegisterMetaClasses() {
  platform::engine::RegisterClass<SkisController>();
  platform::engine::RegisterClass<MessageListLanguage>();
  platform::engine::RegisterClass<MessageSetting>();
  platform::engine::RegisterClass<MessageRate>();
  platform::engine::RegisterClass<ShareAndRate>();
  platform::engine::RegisterClass<MessageShareFB>();
  platform::engine::RegisterClass<MessageCopyText>();
  platform::engine::RegisterClass<ADSController>();
  platform::engine::RegisterClass<MessageHouseAd>();
  platform::engine::RegisterClass<AdFixedReward>();
  // Ad1 to Ad4 are four separate types, so each needs a call of its own.
  platform::engine::RegisterClass<Ad1>();
  platform::engine::RegisterClass<Ad2>();
  platform::engine::RegisterClass<Ad3>();
  platform::engine::RegisterClass<Ad4>();
  platform::engine::RegisterClass<Reward_Ad>();
  platform::engine::RegisterClass<Recorder>();
  // ButtonItemBuy and ButtonBuyItem, further down, are different types despite their like names;
  // neither call stands in for the other.
  platform::engine::RegisterClass<ButtonItemBuy>();
  // RecordDialog gets no call: it is a template, and its RegisterShared adds the shared entries to
  // the builder of the concrete dialog class.
  platform::engine::RegisterClass<MissionsController>();
  platform::engine::RegisterClass<ChallengeController>();
  platform::engine::RegisterClass<ButtonLanguage>();
  platform::engine::RegisterClass<AutoScaleUILabel>();
  platform::engine::RegisterClass<PageOpenMysteryBox>();
  platform::engine::RegisterClass<ItemBonusInformation>();
  platform::engine::RegisterClass<PageShopItems>();
  platform::engine::RegisterClass<UpgradesController>();
  platform::engine::RegisterClass<ButtonUpgradesItem>();
  platform::engine::RegisterClass<BuyItemController>();
  platform::engine::RegisterClass<ButtonBuyItem>();
  platform::engine::RegisterClass<ButtonDownItem>();
  platform::engine::RegisterClass<ProductButton>();
  platform::engine::RegisterClass<CooldownKey>();
  platform::engine::RegisterClass<CooldownSkis>();
  platform::engine::RegisterClass<CallNotifications>();
}
}  // namespace meta
