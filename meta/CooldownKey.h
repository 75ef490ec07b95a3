#pragma once
// The free key dialog: one key for a rewarded video once 15 s have passed since the last one.

#include "meta/CooldownDialog.h"

namespace meta {
class CooldownKey : public platform::engine::Behaviour<CooldownKey, CooldownDialog> {
 public:
  static constexpr const char* kClassName = "CooldownKey";
  CooldownKey();
};
}  // namespace meta
