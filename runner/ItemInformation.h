#pragma once
// An item placed on the road (a coin, a power-up, a marker). The track restarts it at every pass
// of its segment (CallStart); pickups, magnets and flights belong to the runner's side of the game.

#include "core/TypeItems.h"
#include "platform/engine/Behaviour.h"

class ItemInformation : public engine::Behaviour<ItemInformation> {
 public:
  static constexpr const char* kClassName = "ItemInformation";
  static void Register(engine::ClassBuilder<ItemInformation>& b);

  void CallStart();  // a new pass of its segment begins

  TypeItems typeItem = TypeItems::coin;  // what the item is
  int percentShow = 100;                 // chance in percent that the item shows on a pass
  int passes = 0;                        // passes started
};
