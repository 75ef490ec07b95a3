#pragma once
// A widget event bound by method name, as scene data binds it: a target object, a method name and an
// optional fixed argument; without one the event's own value goes along (a slider's value, a field's
// text). The call is the target's SendMessage, so a misspelt name is logged. Widgets keep the targets
// in a list of their own, registered as references, so that copies of a row bind to the copy's objects;
// targets are plain pointers and must outlive the binding, like every scene reference.

#include "platform/engine/Value.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

struct MethodBinding {
  std::string method;
  Value argument;        // none: the event's value
};

// Calls bindings[i] on targets[i] for every binding; `eventName` names the event in logs.
void InvokeBindings(std::span<Object* const> targets, std::span<const MethodBinding> bindings, const Value& eventValue,
                    std::string_view eventName);

}  // namespace engine
