#include "platform/ui/MethodBinding.h"

#include "platform/base/Log.h"
#include "platform/engine/Object.h"

namespace engine {

void InvokeBindings(std::span<Object* const> targets, std::span<const MethodBinding> bindings, const Value& eventValue,
                    std::string_view eventName) {
  for (size_t i = 0; i < bindings.size(); ++i) {
    Object* target = i < targets.size() ? targets[i] : nullptr;
    const MethodBinding& b = bindings[i];
    if (!target || target->IsDestroyed()) {
      platform::LogF(platform::LogLevel::Error, "%.*s: %s has no target", static_cast<int>(eventName.size()),
                     eventName.data(), b.method.c_str());
      continue;
    }
    target->SendMessage(b.method, b.argument.IsNone() ? eventValue : b.argument, true);
  }
}

}  // namespace engine
