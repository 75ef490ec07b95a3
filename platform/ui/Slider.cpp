/*
 * Turns a pointer position or a number into a value within a range, and the value into anchors for
 * the fill and handle rectangles. A press or drag becomes a fraction of the track, the fraction a
 * value, and Set constrains, stores, draws and announces it. All the setters end in Set, so an
 * unchanged value is never announced. UpdateFromPointer and UpdateVisuals must read direction the
 * same way, or the handle would run away from the finger.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void Slider::Register(engine::ClassBuilder<Slider>& b) {
  b.Field("value", &Slider::value);
  b.Field("minValue", &Slider::minValue);
  b.Field("maxValue", &Slider::maxValue);
  b.Field("wholeNumbers", &Slider::wholeNumbers);
  b.Field("direction", &Slider::direction);
  b.Ref("fillRect", &Slider::fillRect);
  b.Ref("handleRect", &Slider::handleRect);
  b.RefList("onValueChangedTargets", &Slider::onValueChangedTargets);
  b.Field("onValueChangedCalls", &Slider::onValueChangedCalls);
  b.Method("SetValue", &Slider::SetValue);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

float Slider::Constrain(float v) const {
  // std::clamp needs its bounds in order, and the range may run backwards: minValue 10 and
  // maxValue 0 give lo 0 and hi 10.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float newValue, bool notify) {
  // NaN would slip through the clamp and never equal the stored value, so each call would notify.
  if (!std::isfinite(newValue)) return;
  const float v = Constrain(newValue);
  // Compared after constraining: with whole numbers, 3.2 and then 3.4 both give 3, and the second
  // is silent.
  if (v == value) return;
  value = v;
  UpdateVisuals();
  if (!notify) return;
  // Copies, because a called method may add or clear bindings while the lists are being walked.
  const std::vector<engine::Object*> targets = onValueChangedTargets;
  const std::vector<MethodBinding> calls = onValueChangedCalls;
  InvokeBindings(targets, calls, engine::Value(value), "onValueChanged");
}

void Slider::SetValue(float newValue) { Set(newValue, true); }
void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // A backwards range works too: 7 between 10 and 0 is -3 / -10 = 0.3.
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  if (!std::isfinite(normalized)) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetRange(float minimum, float maximum) {
  if (!std::isfinite(minimum) || !std::isfinite(maximum)) return;
  minValue = minimum;
  maxValue = maximum;
  Set(value, true);
  // Set stops early when the value stays, yet its place moves: 5 is halfway in 0..10 but a quarter
  // of the way in 0..20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool valueSet) {
  wholeNumbers = valueSet;
  Set(value, true);
}

void Slider::AddOnValueChanged(engine::Object* target, std::string method, engine::Value argument) {
  onValueChangedTargets.push_back(target);
  onValueChangedCalls.push_back({std::move(method), std::move(argument)});
}

void Slider::ClearOnValueChanged() {
  onValueChangedTargets.clear();
  onValueChangedCalls.clear();
}

RectTransform* Slider::Track() const {
  if (handleRect && handleRect->ParentRectTransform()) return handleRect->ParentRectTransform();
  if (fillRect && fillRect->ParentRectTransform()) return fillRect->ParentRectTransform();
  return GetComponent<RectTransform>();
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (fillRect) {
    // Only one end moves along the slider's axis: at n = 0.3 the fill spans 0..0.3, or 0.7..1 when
    // reversed.
    engine::Vector2 min{0, 0}, max{1, 1};
    float& lo = vertical ? min.y : min.x;
    float& hi = vertical ? max.y : max.x;
    if (reversed) lo = 1 - n;
    else hi = n;
    fillRect->SetAnchors(min, max);
  }
  if (handleRect) {
    engine::Vector2 min{0, 0}, max{1, 1};
    const float at = reversed ? 1 - n : n;
    (vertical ? min.y : min.x) = at;
    (vertical ? max.y : max.x) = at;
    handleRect->SetAnchors(min, max);
  }
}

void Slider::UpdateFromPointer(engine::Vector2 screen) {
  const RectTransform* track = Track();
  engine::Vector2 local;
  if (!track || !track->ScreenPointToLocal(screen, local)) return;
  const render::Rect r = track->GetRect();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const float length = vertical ? r.height : r.width;
  if (length <= 0) return;
  // The rectangle's origin need not be 0: with r.x -50 and width 200, local.x 10 gives 60 / 200 =
  // 0.3.
  float n = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
  n = std::clamp(n, 0.0f, 1.0f);
  SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) UpdateFromPointer(e.position);
}

// Asked again on each move, so a slider that stops being interactable in mid-drag stops following
// the finger.
void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) UpdateFromPointer(e.position);
}

}  // namespace platform::ui
