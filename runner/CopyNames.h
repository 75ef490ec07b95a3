#pragma once
// The name of the template an object was copied from: a copy is named after its template with
// "(Clone)" added; any other object is its own template.

#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace runner {
inline std::string TemplateName(const platform::engine::Object& copy) {
  std::string name = copy.Name();
  constexpr std::string_view kClone = "(Clone)";
  if (name.size() > kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0) {
    name.resize(name.size() - kClone.size());
  }
  return name;
}
}  // namespace runner
