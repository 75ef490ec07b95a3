#pragma once
// The base of the widgets a player operates (buttons, sliders, input fields): whether it can be used
// now, and an optional colour tint of its target graphic showing the normal, pressed and locked states.
// It is locked while `interactable` is off, while it is disabled, or while a canvas group above locks it.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/ui/PointerHandler.h"

namespace platform::ui {

class Graphic;

struct ColorBlock {
  engine::Color normalColor = engine::Color::White();
  engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  engine::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

class Selectable : public engine::Behaviour<Selectable>, public PointerHandler {
 public:
  static constexpr const char* kClassName = "Selectable";
  static void Register(engine::ClassBuilder<Selectable>& b);

  void OnEnable() override;
  void OnDisable() override;

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  bool IsInteractable() const;                // its own switch, enabled, and not locked by a canvas group
  bool IsPressed() const { return pressed; }
  // Shows the current state on the target graphic (the interface system calls it when a press changes).
  void RefreshTint();

  std::uint32_t HandledPointerEvents() const override { return kPointerPress; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  Graphic* targetGraphic = nullptr;           // tinted; nullptr: no tint
  bool colorTint = true;
  ColorBlock colors;

 private:
  bool interactable = true;
  bool pressed = false;                       // pressed and not yet released
};

}  // namespace platform::ui
