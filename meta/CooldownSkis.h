#pragma once
// The free hoverboard dialog: one or two hoverboards for a rewarded video once 15 s have passed since
// the last ones.

#include "meta/CooldownDialog.h"

namespace meta {
class CooldownSkis : public platform::engine::Behaviour<CooldownSkis, CooldownDialog> {
 public:
  static constexpr const char* kClassName = "CooldownSkis";
  CooldownSkis();
};
}  // namespace meta
