/*
 * Animates the preferred height of a list row between two values in fixed steps. ButtonClick picks
 * the direction, StartMove arms the movement, and FixedUpdate carries it out until runTime reaches
 * timeRun, then sets the exact end height and statusOpen. mesRun is the lock: while it is true,
 * clicks are ignored and another row's CloseItemOther passes this row by.
 */
#include "meta/ButtonDownItem.h"

#include "platform/engine/Input.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace meta {
namespace {
constexpr float kReferenceHeight = 800;  // the reference screen is 480 x 800
}  // namespace

void ButtonDownItem::Register(platform::engine::ClassBuilder<ButtonDownItem>& b) {
  b.Method("ButtonClick", &ButtonDownItem::ButtonClick);
  b.Method("ButtonDown", &ButtonDownItem::ButtonDown);
  b.Method("ButtonUp", &ButtonDownItem::ButtonUp);
  b.Method("CloseItemOther", &ButtonDownItem::CloseItemOther);
  b.Method("TurnOnEffectScroll", &ButtonDownItem::TurnOnEffectScroll);
  b.Method("TurnOffEffectScroll", &ButtonDownItem::TurnOffEffectScroll);
  b.Ref("listItems", &ButtonDownItem::listItems);
  b.Field("minHeightItem", &ButtonDownItem::minHeightItem);
  b.Field("maxHeightItem", &ButtonDownItem::maxHeightItem);
  b.Field("timeRun", &ButtonDownItem::timeRun);
  b.Field("statusOpen", &ButtonDownItem::statusOpen);
  b.Ref("objParent", &ButtonDownItem::objParent);
  b.Ref("myScrollrect", &ButtonDownItem::myScrollrect);
  b.Field("pointWorld", &ButtonDownItem::pointWorld);
  b.Field("mesRun", &ButtonDownItem::mesRun);
  b.Field("runTime", &ButtonDownItem::runTime);
  b.Field("typeRun", &ButtonDownItem::typeRun);
  b.Field("pullUp", &ButtonDownItem::pullUp);
}

void ButtonDownItem::Awake() {
  if (myScrollrect) {
    originElas = myScrollrect->elasticity;
    originDeceler = myScrollrect->decelerationRate;
  }
  // Height per physics step: with the defaults, (160 - 84) / 10 = 7.6. A timeRun of 0 or less
  // avoids the division, and the first FixedUpdate then goes straight to the end height.
  stepRun = timeRun > 0 ? (maxHeightItem - minHeightItem) / static_cast<float>(timeRun) : 0;
  // The element to resize sits two levels above the button, the same nesting that CloseItemOther
  // walks down.
  platform::engine::Object* parent = GetObject().Parent();
  platform::engine::Object* row = parent ? parent->Parent() : nullptr;
  if (row) layoutEdit = row->GetComponent<platform::ui::LayoutElement>();
}

void ButtonDownItem::ButtonDown() {
  const platform::engine::Input& input = platform::engine::Input::Current();
  const int height = input.ScreenHeight();
  // Scales pixels to the reference height: a press at 300 on a screen 1600 high gives 150, below
  // the default pointWorld of 240, so the row opens upwards. Without a screen height the last
  // value stays.
  pressHeight = height > 0 ? input.PointerPosition().y * kReferenceHeight / static_cast<float>(height) : pressHeight;
}

void ButtonDownItem::ButtonUp() {}

void ButtonDownItem::ButtonClick() {
  if (mesRun) return;
  if (statusOpen) {
    StartMove(-1);
    return;
  }
  // Sampled again here, so pullUp follows the pointer's position at the click even if ButtonDown
  // was not called before it.
  ButtonDown();
  StartMove(+1);
  TurnOffEffectScroll();
  pullUp = pressHeight < pointWorld;
  CloseItemOther();
}

void ButtonDownItem::StartMove(int direction) {
  typeRun = direction;
  runTime = 0;
  mesRun = true;
}

void ButtonDownItem::CloseItemOther() {
  if (!listItems) return;
  for (size_t i = 0; i < listItems->ChildCount(); ++i) {
    platform::engine::Object* elements = listItems->Child(i)->FindChild("AllElements");
    platform::engine::Object* button = elements ? elements->FindChild("ButDown") : nullptr;
    auto* other = button ? button->GetComponent<ButtonDownItem>() : nullptr;
    // StartMove on a row in motion would put runTime back to 0 and run a full set of steps from a
    // half-way height.
    if (other && other != this && other->statusOpen && !other->mesRun) other->StartMove(-1);
  }
}

void ButtonDownItem::TurnOnEffectScroll() {
  if (!myScrollrect) return;
  myScrollrect->elasticity = originElas;
  myScrollrect->decelerationRate = originDeceler;
}

void ButtonDownItem::TurnOffEffectScroll() {
  if (!myScrollrect) return;
  myScrollrect->elasticity = 0;
  myScrollrect->decelerationRate = 0;
}

void ButtonDownItem::FixedUpdate() {
  if (!mesRun) return;
  if (runTime < timeRun) {
    ++runTime;
    const float step = stepRun * static_cast<float>(typeRun);
    if (layoutEdit) layoutEdit->preferredHeight += step;
    if (typeRun > 0 && pullUp && objParent) {
      if (auto* rect = objParent->GetComponent<platform::ui::RectTransform>()) {
        platform::engine::Vector2 at = rect->AnchoredPosition();
        at.y += step;
        rect->SetAnchoredPosition(at);
      }
    }
    // Steps 1 to timeRun - 1 leave here; the last one falls through and finishes in the same call.
    if (runTime < timeRun) return;
  }
  const bool opening = typeRun > 0;
  // Setting the end value outright removes the rounding error that repeated float steps leave.
  if (layoutEdit) layoutEdit->preferredHeight = opening ? maxHeightItem : minHeightItem;
  statusOpen = opening;
  if (opening) TurnOnEffectScroll();
  mesRun = false;
  pullUp = false;
}
}  // namespace meta
