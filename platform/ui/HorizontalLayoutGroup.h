#pragma once
// Children in one row from the left (a challenge word's letters).

#include "platform/engine/Behaviour.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace platform::ui {

class HorizontalLayoutGroup : public engine::Behaviour<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  static constexpr const char* kClassName = "HorizontalLayoutGroup";
};

}  // namespace platform::ui
