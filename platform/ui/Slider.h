#pragma once
// A slider: a value between minValue and maxValue (0..1 by default, optionally whole numbers), set by
// pressing or dragging along its track, shown by stretching its fill rectangle and moving its handle.
// A change calls the onValueChanged bindings with the new value (unless they have an argument of their
// own). The track is the handle's parent rectangle, else the fill's parent, else the slider's own.

#include "platform/engine/Behaviour.h"
#include "platform/ui/MethodBinding.h"
#include "platform/ui/Selectable.h"

#include <string>
#include <vector>

namespace platform::ui {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public engine::Behaviour<Slider, Selectable> {
 public:
  static constexpr const char* kClassName = "Slider";
  static void Register(engine::ClassBuilder<Slider>& b);

  void OnEnable() override;

  float GetValue() const { return value; }
  void SetValue(float newValue);                    // clamped (and rounded for whole numbers); notifies on change
  void SetValueWithoutNotify(float newValue);
  float NormalizedValue() const;                    // 0..1 between min and max
  void SetNormalizedValue(float normalized);
  void SetRange(float minimum, float maximum);      // keeps the value inside, notifying when it moves
  float MinValue() const { return minValue; }
  float MaxValue() const { return maxValue; }
  bool WholeNumbers() const { return wholeNumbers; }
  void SetWholeNumbers(bool value);

  void AddOnValueChanged(engine::Object* target, std::string method, engine::Value argument = {});
  void ClearOnValueChanged();

  std::uint32_t HandledPointerEvents() const override { return kPointerPress | kPointerDrag; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

  SliderDirection direction = SliderDirection::LeftToRight;
  RectTransform* fillRect = nullptr;                // stretched from the start of the track to the value
  RectTransform* handleRect = nullptr;              // placed at the value

 private:
  float Constrain(float v) const;
  void Set(float newValue, bool notify);
  void UpdateVisuals();
  void UpdateFromPointer(engine::Vector2 screen);
  RectTransform* Track() const;

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  std::vector<engine::Object*> onValueChangedTargets;       // onValueChangedTargets[i] receives onValueChangedCalls[i]
  std::vector<MethodBinding> onValueChangedCalls;
};

}  // namespace platform::ui
