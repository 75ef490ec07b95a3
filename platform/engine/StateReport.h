#pragma once
// Named sections of the state dump that tools (the headless runner, tests) write. Systems and game
// components register a section when they exist and remove it when they go.

#include "platform/data/Json.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {

class Component;

class StateReport {
 public:
  using Section = std::function<data::Json()>;

  static void SetSection(std::string name, Section section);  // replaces a section of the same name
  static void RemoveSection(std::string_view name);
  static void AddTo(data::Json& dump);                   // every section under its name
  static std::vector<std::string> SectionNames();
  // The fields `component`'s class registers as reported, by name: the start of its section.
  static data::Json Fields(const Component& component);
};

}  // namespace platform::engine
