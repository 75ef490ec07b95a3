#pragma once
// A widget event bound by method name, as scene data binds it: a target object, a method name and an
// optional fixed argument; without one the event's own value goes along (a slider's value, a field's
// text). The call is the target's SendMessage, so a misspelt name is logged. Widgets keep the targets
// in a list of their own, registered as references, so that copies of a row bind to the copy's objects;
// targets are plain pointers and must outlive the binding, like every scene reference.

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Value.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {
class Object;
}  // namespace platform::engine

namespace platform::ui {
struct MethodBinding {
  std::string method;
  engine::Value argument;        // none: the event's value
};
}  // namespace platform::ui

namespace platform::engine {
// Scene data writes a binding as {"method": "Name"} or {"method": "Name", "arg": value}.
template <>
struct FieldTraits<ui::MethodBinding> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(const ui::MethodBinding& b) {
    data::Json j{{"method", b.method}};
    if (!b.argument.IsNone()) j["arg"] = b.argument.ToText();
    return j;
  }
  static bool FromJson(const data::Json& j, ui::MethodBinding& out) {
    if (!j.is_object() || !j.contains("method") || !j["method"].is_string()) return false;
    out.method = j["method"].get<std::string>();
    out.argument = {};
    if (j.contains("arg")) {
      const auto& a = j["arg"];
      if (a.is_boolean()) out.argument = Value(a.get<bool>());
      else if (a.is_number_integer()) out.argument = Value(a.get<std::int64_t>());
      else if (a.is_number()) out.argument = Value(a.get<double>());
      else if (a.is_string()) out.argument = Value(a.get<std::string>());
      else return false;
    }
    return true;
  }
};
}  // namespace platform::engine

namespace platform::ui {
// Calls bindings[i] on targets[i] for every binding; `eventName` names the event in logs.
void InvokeBindings(std::span<engine::Object* const> targets, std::span<const MethodBinding> bindings, const engine::Value& eventValue,
                    std::string_view eventName);
}  // namespace platform::ui

