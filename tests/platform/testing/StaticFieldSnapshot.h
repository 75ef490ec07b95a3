#pragma once
// Keeps the values of every static field in a class table (StaticField registrations) and puts them
// back when it goes, so a test that changes class-wide state leaves none of it to the next test.
// A fixture holds one as a member: `platform::test::StaticFieldSnapshot record{Modules::StaticClass()};`
// Header-only, so a test binary needs no library beyond the engine it already links.

#include "platform/base/Log.h"
#include "platform/data/Json.h"
#include "platform/engine/ClassInfo.h"

#include <string>
#include <utility>
#include <vector>

namespace platform::test {

class StaticFieldSnapshot {
 public:
  explicit StaticFieldSnapshot(const engine::ClassInfo& table) : info(table) {  // reads every static field now
    for (const engine::FieldInfo& field : info.Fields()) {
      if (field.isStatic) values.emplace_back(field.name, field.get(nullptr));
    }
  }
  ~StaticFieldSnapshot() { Restore(); }
  StaticFieldSnapshot(const StaticFieldSnapshot&) = delete;
  StaticFieldSnapshot& operator=(const StaticFieldSnapshot&) = delete;

  // Writes the kept values back; an error names a field that refuses its own value.
  void Restore() const {
    for (const auto& [name, value] : values) {
      const engine::FieldInfo* field = info.FindField(name);
      if (!field || !field->set(nullptr, value)) {
        base::LogF(base::LogLevel::Error, "%s.%s does not take back its own value", info.Name().c_str(),
                       name.c_str());
      }
    }
  }
  size_t Size() const { return values.size(); }

 private:
  const engine::ClassInfo& info;
  std::vector<std::pair<std::string, data::Json>> values;
};

}  // namespace platform::test
