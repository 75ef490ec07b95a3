#pragma once
// A button: released over it after being pressed on it, while it can be used, it calls its click
// bindings (target object + method name + optional argument, through SendMessage).

#include "platform/engine/Behaviour.h"
#include "platform/ui/MethodBinding.h"
#include "platform/ui/Selectable.h"

#include <string>
#include <vector>

namespace platform::ui {

class Button : public engine::Behaviour<Button, Selectable> {
 public:
  static constexpr const char* kClassName = "Button";
  static void Register(engine::ClassBuilder<Button>& b);

  void AddOnClick(engine::Object* target, std::string method, engine::Value argument = {});
  void ClearOnClick();
  size_t OnClickCount() const { return onClickCalls.size(); }
  // Clicks it as a player would (nothing happens while it cannot be used); callable by name ("Press").
  void Press();

  std::uint32_t HandledPointerEvents() const override { return kPointerPress | kPointerClick; }
  void OnPointerClick(const PointerEventData& e) override;

 private:
  std::vector<engine::Object*> onClickTargets;        // onClickTargets[i] receives onClickCalls[i]
  std::vector<MethodBinding> onClickCalls;
};

}  // namespace platform::ui
