/*
 * Keeps click handlers as parallel lists of targets and calls, and runs them when a pointer click
 * or a call by name reaches Press.
 */
#include "platform/ui/Button.h"

namespace platform::ui {

void Button::Register(engine::ClassBuilder<Button>& b) {
  b.RefList("onClickTargets", &Button::onClickTargets);
  b.Field("onClickCalls", &Button::onClickCalls);
  b.Method("Press", &Button::Press);
}

// Duplicates are not checked for: a handler added twice is listed twice.
void Button::AddOnClick(engine::Object* target, std::string method, engine::Value argument) {
  onClickTargets.push_back(target);
  onClickCalls.push_back({std::move(method), std::move(argument)});
}

void Button::ClearOnClick() {
  onClickTargets.clear();
  onClickCalls.clear();
}

void Button::Press() {
  if (!IsInteractable()) return;
  // A handler may rebind or clear the button's list: call a copy of it.
  const std::vector<engine::Object*> targets = onClickTargets;
  const std::vector<MethodBinding> calls = onClickCalls;
  InvokeBindings(targets, calls, engine::Value{}, "onClick");
}

// Press makes the usability check, so none is needed here.
void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace platform::ui
