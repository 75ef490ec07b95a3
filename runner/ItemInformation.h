#pragma once
// An item placed on the road (a coin, a power-up, a marker). The track sets it up at every pass of
// its segment (CallStart); once live it spins its model, reveals itself within rangeShowCoin of the
// runner (coins and flight-level items wait hidden until then) and hides itself once well behind.

#include "core/TypeItems.h"
#include "platform/engine/Behaviour.h"

#include <string>

namespace runner {
class ItemInformation : public platform::engine::Behaviour<ItemInformation> {
 public:
  static constexpr const char* kClassName = "ItemInformation";
  static void Register(platform::engine::ClassBuilder<ItemInformation>& b);

  void FixedUpdate() override;

  void CallStart();        // a new pass of its segment begins
  void ResetItem();        // no longer live; its model back to no spin
  void UpdateShowItems();  // a waiting coin or flight-level item shows once near enough
  bool FirstChildShown() const;  // a coin whose model is hidden can be neither touched nor pulled

  // Gives every mission item and letter on the pooled road its copy of the models the mission and
  // challenge in use need, so that setting them up in a run only shows a copy (called when they are
  // unpacked, before a run and when one is taken).
  static void PrepareModels();

  core::TypeItems typeItem = core::TypeItems::coin;  // what the item is
  int percentShow = 100;                 // chance in percent that the item shows on a pass
  platform::engine::Object* objectOther = nullptr; // shown instead when the item does not show
  platform::engine::Object* pointFllow = nullptr;  // a gate's point for the camera to follow
  platform::engine::Object* meshShow = nullptr;    // the spinning model shown at set-up (tokens, letters)
  float speedRotate = 50;                // spin of meshShow, degrees per second
  bool heightItem = false;               // belongs to the high level reached only in flight
  std::string valueText;                 // a challenge letter's letter
  int indexText = -1;                    // the letter position it was made for
  bool checkShowItems = false;           // children hidden, waiting to be revealed
  bool startNow = false;                 // set up and live
  int passes = 0;                        // passes started

 private:
  void ShowAlternative();
  void ReplaceMesh(platform::engine::Object* model);
  platform::engine::Object* ModelCopy(const platform::engine::Object& model, bool make);  // this item's copy, named as the template
};
}  // namespace runner
