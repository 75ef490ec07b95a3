/*
 * Stores and looks up the per-class tables of methods and fields, and keeps the process-wide
 * registry of those tables by class name. Methods and fields sit in vectors, while the hash maps
 * hold indices into them, by name and, for methods, also by member function. Adding a known name
 * overwrites its slot, which is how a subclass overrides what InheritFrom copied. A table should
 * be filled before pointers to its entries are handed out.
 */
#include "platform/engine/ClassInfo.h"

#include "platform/base/Log.h"
#include "platform/engine/Component.h"

#include <map>

namespace platform::engine {
namespace {
// A function-local static exists from its first use, so classes can register during static
// initialisation in whatever order. std::less<> allows lookup by string_view without building a
// string.
std::map<std::string, ClassInfo*, std::less<>>& Registry() {
  static std::map<std::string, ClassInfo*, std::less<>> registry;
  return registry;
}
}  // namespace

std::unique_ptr<Component> ClassInfo::Create() const { return factory ? factory() : nullptr; }

const MethodInfo* ClassInfo::FindMethod(std::string_view methodName) const {
  auto it = methodIndex.find(methodName);
  return it == methodIndex.end() ? nullptr : &methods[it->second];
}

const MethodInfo* ClassInfo::FindMethodByKey(const MethodKey& key) const {
  auto it = keyIndex.find(key);
  return it == keyIndex.end() ? nullptr : &methods[it->second];
}

const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
  auto it = fieldIndex.find(fieldName);
  return it == fieldIndex.end() ? nullptr : &fields[it->second];
}

void ClassInfo::AddMethod(MethodInfo method) {
  auto it = methodIndex.find(method.name);
  // A known name keeps its slot and a new one gets the next index: with three methods stored, that
  // is 3.
  const size_t slot = it != methodIndex.end() ? it->second : methods.size();
  // The first member registered under a key keeps it; a replaced binding keeps the keys it had, so a
  // base class's code that names its own member reaches the subclass's replacement.
  if (!method.key.Empty()) keyIndex.emplace(method.key, slot);
  if (it != methodIndex.end()) {
    methods[slot] = std::move(method);  // a subclass replaces the inherited binding
    return;
  }
  methodIndex.emplace(method.name, slot);
  // Growth may move the vector's elements and invalidate MethodInfo pointers obtained earlier; the
  // stored indices stay right.
  methods.push_back(std::move(method));
}

void ClassInfo::AddField(FieldInfo field) {
  auto it = fieldIndex.find(field.name);
  if (it != fieldIndex.end()) {
    fields[it->second] = std::move(field);
    return;
  }
  fieldIndex.emplace(field.name, fields.size());
  fields.push_back(std::move(field));
}

// Copies what the base holds at this moment; later additions to it do not arrive here. The keys
// come along, so a member pointer of the base also finds its entry in this table.
void ClassInfo::InheritFrom(const ClassInfo& base) {
  for (const auto& m : base.methods) AddMethod(m);
  for (const auto& f : base.fields) AddField(f);
}

const ClassInfo* ClassInfo::Find(std::string_view className) {
  auto& registry = Registry();
  auto it = registry.find(className);
  return it == registry.end() ? nullptr : it->second;
}

void ClassInfo::Register(ClassInfo* info) {
  auto [it, inserted] = Registry().emplace(info->Name(), info);
  // The first class keeps the name and the second is only logged, so Find goes on returning the
  // first. Registering the same table again is harmless and silent.
  if (!inserted && it->second != info) {
    base::LogF(base::LogLevel::Error, "two component classes are named %s", info->Name().c_str());
  }
}

// The map is ordered, so the classes come out sorted by name.
std::vector<const ClassInfo*> ClassInfo::All() {
  std::vector<const ClassInfo*> all;
  for (auto& [name, info] : Registry()) all.push_back(info);
  return all;
}

}  // namespace platform::engine
