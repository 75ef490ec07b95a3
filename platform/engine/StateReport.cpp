/*
 * Keeps a process-wide table of named callbacks and calls them when a dump is written, so each
 * section shows the state at that moment.
 */
#include "platform/engine/StateReport.h"

#include "platform/engine/ClassInfo.h"
#include "platform/engine/Component.h"

#include <map>

namespace platform::engine {
namespace {
// Made on first use, so sections can be registered during static initialisation.
std::map<std::string, StateReport::Section, std::less<>>& Sections() {
  static std::map<std::string, StateReport::Section, std::less<>> sections;
  return sections;
}
}  // namespace

void StateReport::SetSection(std::string name, Section section) { Sections()[std::move(name)] = std::move(section); }

void StateReport::RemoveSection(std::string_view name) {
  auto& sections = Sections();
  if (auto it = sections.find(name); it != sections.end()) sections.erase(it);
}

void StateReport::AddTo(data::Json& dump) {
  // Sections run while the map is being walked, so a section must not remove itself.
  for (const auto& [name, section] : Sections()) dump[name] = section();
}

std::vector<std::string> StateReport::SectionNames() {
  std::vector<std::string> names;
  for (const auto& [name, section] : Sections()) names.push_back(name);
  return names;
}

data::Json StateReport::Fields(const Component& component) {
  data::Json out = data::Json::object();
  for (const FieldInfo& f : component.Class().Fields()) {
    // Fields without a getter are left out.
    if (f.reported && f.get) out[f.name] = f.get(&component);
  }
  return out;
}

}  // namespace platform::engine
