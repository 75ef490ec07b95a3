#pragma once
// Children in one column from the top (a leaderboard's lines).

#include "platform/engine/Behaviour.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace platform::ui {

class VerticalLayoutGroup : public engine::Behaviour<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  static constexpr const char* kClassName = "VerticalLayoutGroup";
  VerticalLayoutGroup() { isVertical = true; }
  VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

}  // namespace platform::ui
