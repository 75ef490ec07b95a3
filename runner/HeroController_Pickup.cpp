// The runner's pickups: what its trigger volume does with the items it meets during play.

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "core/TypeItems.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "runner/HighItemsController.h"
#include "runner/ItemInformation.h"
#include "runner/MoveToMagnet.h"

namespace runner {
namespace {

constexpr float kGateFollowTime = 0.5f;  // the camera's smoothing while it watches a gate's point
constexpr float kGateSeconds = 2.0f;     // how long it watches before coming back to the runner

HighItemsController* Effects() {
  return core::Modules::poolOthers ? core::Modules::poolOthers->GetComponent<HighItemsController>() : nullptr;
}

}  // namespace

void HeroController::OnTriggerEnter(platform::physics::Collider& other) {
  if (core::Modules::statusGame != core::StatusGame::play) return;
  platform::engine::Object& o = other.GetObject();
  if (o.GetComponent<ItemInformation>()) PickupItem(o);
}

void HeroController::PickupItem(platform::engine::Object& itemObject) {
  auto* item = itemObject.GetComponent<ItemInformation>();
  if (!item || !itemObject.ActiveInHierarchy()) return;  // taken already (a report can come late)
  platform::engine::Engine& e = GetObject().GetEngine();
  const platform::engine::Vector3 at = itemObject.Position();
  const core::TypeItems kind = item->typeItem;
  switch (kind) {
    case core::TypeItems::trampoline:
    case core::TypeItems::roadBonus:
      GetObject().SetPosition(at);
      if (auto* effects = Effects()) effects->PlayEffectEatItems(at);
      item->ResetItem();  // the trampoline stays on the road
      break;
    case core::TypeItems::balloon: {
      GetObject().SetPosition(at);
      CancelInvoke(&HeroController::DestroyBalloon);
      DestroyBalloon();
      myHotAirBalloon = e.Instantiate(itemObject, at, itemObject.Rotation(), nullptr);
      myHotAirBalloonId = myHotAirBalloon->InstanceId();
      myHotAirBalloon->SetParent(&GetObject(), true);
      if (auto* copyItem = myHotAirBalloon->GetComponent<ItemInformation>()) copyItem->ResetItem();
      if (auto* collider = myHotAirBalloon->GetComponent<platform::physics::Collider>()) collider->SetEnabled(false);
      item->ResetItem();
      itemObject.SetActive(false);
      break;
    }
    case core::TypeItems::nextGate:
      if (platform::engine::Object* point = item->pointFllow) {
        itemCamera = &itemObject;
        itemObject.SetParent(nullptr, true);  // it stays where it is while the road moves on
        CameraController* follow = camera ? camera : e.FindComponentOfType<CameraController>();
        if (follow) {
          follow->SetObjectFollow(point);
          follow->timeFollow = kGateFollowTime;
        }
        Invoke(&HeroController::SetBackObjectFollow, kGateSeconds);
        return;
      }
      break;
    case core::TypeItems::startTunner:
      core::PageMainGame::SetAllowHoverbike(false);  // no head start inside a tunnel
      return;
    case core::TypeItems::endTunner:
      core::PageMainGame::SetAllowHoverbike(true);
      return;
    case core::TypeItems::coin:
      // A coin on its way to a magnet counts when it arrives; one still hidden is out of reach.
      if (itemObject.GetComponent<MoveToMagnet>() || !item->FirstChildShown()) return;
      if (auto* effects = Effects()) effects->PlayEffectEatCoins(at);
      item->ResetItem();
      itemObject.SetActive(false);
      break;
    case core::TypeItems::challenge:
      valueChallenge = item->valueText;
      indexChallenge = item->indexText;
      [[fallthrough]];
    default:
      if (auto* effects = Effects()) effects->PlayEffectEatItems(at);
      item->ResetItem();
      itemObject.SetActive(false);
      break;
  }
  RunFunctionItem(kind, at.x, false);
}
}  // namespace runner
