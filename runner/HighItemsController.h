#pragma once
// The pools of the flight trail (coins and power-ups laid out high above the road while the runner
// flies) and of the pickup effects. Lives on the object that survives scene loads with the track pool.
// The trail itself and the effects are laid out by the item pickups; a game reset hides the trail.

#include "platform/engine/Behaviour.h"

#include <vector>

class HighItemsController : public engine::Behaviour<HighItemsController> {
 public:
  static constexpr const char* kClassName = "HighItemsController";
  static void Register(engine::ClassBuilder<HighItemsController>& b);

  void OnDestroy() override;  // the registered pool object goes with it
  void ResetAllItems();  // hides every trail coin and trail power-up

  std::vector<engine::Object*> listCoins;        // trail coins
  std::vector<engine::Object*> listItems;        // trail power-ups
  std::vector<engine::Object*> listParCoins;     // coin glints
  std::vector<engine::Object*> listParEatCoins;  // coin pickup effects
  std::vector<engine::Object*> listParEatItems;  // item pickup effects
  bool lockAllItem = false;                      // the trail is hidden and stays so until the next flight
};
