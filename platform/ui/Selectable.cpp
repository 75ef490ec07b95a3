/*
 * Tracks whether a widget is pressed and usable, and shows it as a tint. Each change of state
 * updates the flags first and then calls RefreshTint, which picks the colour from them afresh.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

void Selectable::Register(engine::ClassBuilder<Selectable>& b) {
  b.Field("interactable", &Selectable::interactable);
  b.Field("colorTint", &Selectable::colorTint);
  b.Ref("targetGraphic", &Selectable::targetGraphic);
}

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable() {
  pressed = false;
  RefreshTint();
}

void Selectable::SetInteractable(bool value) {
  if (value == interactable) return;
  interactable = value;
  // Otherwise the widget would look pressed when unlocked again.
  if (!interactable) pressed = false;
  RefreshTint();
}

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetObject());
}

void Selectable::RefreshTint() {
  if (!targetGraphic || !colorTint) return;
  engine::Color c = colors.normalColor;
  // Locked wins over pressed, as a canvas group can lock the widget in mid-press.
  if (!IsInteractable()) c = colors.disabledColor;
  else if (pressed) c = colors.pressedColor;
  const float m = colors.colorMultiplier;
  // The multiplier scales alpha too.
  targetGraphic->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerDown(const PointerEventData&) {
  // A press on a locked widget is not remembered.
  pressed = IsInteractable();
  RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pressed = false;
  RefreshTint();
}

}  // namespace platform::ui
