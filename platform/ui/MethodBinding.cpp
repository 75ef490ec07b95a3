/*
 * Delivers a widget event to its bound targets in list order, pairing the two lists by index.
 */
#include "platform/ui/MethodBinding.h"

#include "platform/base/Log.h"
#include "platform/engine/Object.h"

namespace platform::ui {

void InvokeBindings(std::span<engine::Object* const> targets, std::span<const MethodBinding> bindings, const engine::Value& eventValue,
                    std::string_view eventName) {
  for (size_t i = 0; i < bindings.size(); ++i) {
    // A target list shorter than the bindings yields null here, so the binding is logged and
    // skipped while the rest still run.
    engine::Object* target = i < targets.size() ? targets[i] : nullptr;
    const MethodBinding& b = bindings[i];
    if (!target || target->IsDestroyed()) {
      base::LogF(base::LogLevel::Error, "%.*s: %s has no target", static_cast<int>(eventName.size()),
                     eventName.data(), b.method.c_str());
      continue;
    }
    target->SendMessage(b.method, b.argument.IsNone() ? eventValue : b.argument, true);
  }
}

}  // namespace platform::ui
