#pragma once
// Children in one row from the left (a challenge word's letters).

#include "platform/engine/Behaviour.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public Behaviour<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  static constexpr const char* kClassName = "HorizontalLayoutGroup";
};

}  // namespace engine
