#pragma once
// Fades, locks or lets presses through a whole part of the interface: its alpha multiplies the
// colours of every widget below it, `interactable` false locks the buttons, sliders and fields below
// it, `blocksRaycasts` false makes the widgets below it ignore presses. Groups combine down the
// hierarchy unless one ignores its parents' groups.

#include "platform/engine/Behaviour.h"

namespace platform::ui {

class CanvasGroup : public engine::Behaviour<CanvasGroup> {
 public:
  static constexpr const char* kClassName = "CanvasGroup";
  static void Register(engine::ClassBuilder<CanvasGroup>& b);

  // The combined effect of the groups on `object` and above it.
  static float AlphaAt(const engine::Object& object);
  static bool InteractableAt(const engine::Object& object);
  static bool BlocksRaycastsAt(const engine::Object& object);

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace platform::ui
