#pragma once
// An item placed on the road (a coin, a power-up, a marker). The track restarts it at every pass
// of its segment (CallStart); pickups, magnets and flights belong to the runner's side of the game.

#include "core/TypeItems.h"
#include "platform/engine/Behaviour.h"

#include <string>

class ItemInformation : public engine::Behaviour<ItemInformation> {
 public:
  static constexpr const char* kClassName = "ItemInformation";
  static void Register(engine::ClassBuilder<ItemInformation>& b);

  void CallStart();  // a new pass of its segment begins
  void ResetItem();  // no longer live; its model back to no spin

  TypeItems typeItem = TypeItems::coin;  // what the item is
  int percentShow = 100;                 // chance in percent that the item shows on a pass
  engine::Object* objectOther = nullptr; // shown instead when the item does not show
  engine::Object* pointFllow = nullptr;  // a gate's point for the camera to follow
  engine::Object* meshShow = nullptr;    // the spinning model made at set-up (tokens, letters)
  float speedRotate = 50;                // spin of meshShow, degrees per second
  bool heightItem = false;               // belongs to the high level reached only in flight
  std::string valueText;                 // a challenge letter's letter
  int indexText = -1;                    // the letter position it was made for
  bool checkShowItems = false;           // children hidden, waiting to be revealed
  bool startNow = false;                 // set up and live
  int passes = 0;                        // passes started
};
