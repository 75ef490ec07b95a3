#pragma once
// Sizes its own rectangle to what its content asks for (the layout group on the same object), so that
// a scroll list's content grows with its lines.

#include "platform/engine/Behaviour.h"
#include "platform/render/SlotList.h"

namespace platform::ui {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public engine::Behaviour<ContentSizeFitter> {
 public:
  static constexpr const char* kClassName = "ContentSizeFitter";
  static void Register(engine::ClassBuilder<ContentSizeFitter>& b);

  void OnEnable() override;
  void OnDisable() override;
  void Apply();                       // the interface system calls it before laying out the object's children

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

 private:
  template <class> friend class render::SlotList;
  friend class UISystem;
  render::ListSlot uiSlot;                    // place in the interface system's list
};

}  // namespace platform::ui
