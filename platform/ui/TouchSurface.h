#pragma once
// The run's touch surface: the presses that no widget takes. A press that starts outside every widget
// calls pressMethod on the target, every following frame while it is held holdMethod, and its release
// releaseMethod (each by name, without an argument: the handler reads the pointer from engine::Input).
// A press that starts on a widget never reaches it, even when the finger then leaves the widget.

#include "platform/engine/Behaviour.h"
#include "platform/render/SlotList.h"

#include <string>

namespace platform::ui {

class TouchSurface : public engine::Behaviour<TouchSurface> {
 public:
  static constexpr const char* kClassName = "TouchSurface";
  static void Register(engine::ClassBuilder<TouchSurface>& b);

  void OnEnable() override;
  void OnDisable() override;

  // The interface system's calls.
  void Press() { Call(pressMethod); }
  void Hold() { Call(holdMethod); }
  void Release() { Call(releaseMethod); }

  engine::Object* target = nullptr;          // nullptr: its own object
  std::string pressMethod;           // empty: nothing is called
  std::string holdMethod;
  std::string releaseMethod;

 private:
  template <class> friend class render::SlotList;
  friend class UISystem;
  void Call(const std::string& method);
  render::ListSlot uiSlot;                   // place in the interface system's list
};

}  // namespace platform::ui
