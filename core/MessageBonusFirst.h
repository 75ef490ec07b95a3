#pragma once
// The one-time welcome bonus dialog shown when the first run of an installation ends: closing it
// settles the run.

#include "platform/engine/Behaviour.h"

namespace core {
class MessageBonusFirst : public platform::engine::Behaviour<MessageBonusFirst> {
 public:
  static constexpr const char* kClassName = "MessageBonusFirst";
  static void Register(platform::engine::ClassBuilder<MessageBonusFirst>& b);

  void ButtonCloseBox();
};
}  // namespace core
