#pragma once
// One table per component class: its name, the methods callable by name (delayed calls, messages,
// animation events, button bindings, script calls) and the fields that dumps read, scripts set and
// copies remap. A misspelt name finds nothing and is logged, so it fails loudly in tests.

#include "platform/data/Json.h"
#include "platform/engine/MethodKey.h"
#include "platform/engine/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::engine {

class Component;
class Object;

// Maps objects and components of a copied hierarchy to their copies; anything else maps to itself.
class Remapper {
 public:
  virtual ~Remapper() = default;
  virtual Object* MapObject(Object* original) const = 0;
  virtual Component* MapComponent(Component* original) const = 0;
};

struct MethodInfo {
  std::string name;
  int arity = 0;                                              // 0 or 1 argument
  bool isStatic = false;                                      // callable without an instance
  std::function<bool(Component*, const Value&)> invoke;       // false when the argument does not convert
  MethodKey key;                                              // the member function bound (empty for static ones)
};

struct FieldInfo {
  std::string name;
  bool isStatic = false;                                      // a class-wide field (read without an instance)
  bool isReference = false;                                   // an object or component pointer (or a list of them)
  bool reported = false;                                      // shown in its component's state dump section
  std::function<data::Json(const Component*)> get;        // value for dumps
  std::function<bool(Component*, const data::Json&)> set; // false when the value does not fit the field
  std::function<void(Component*, const Remapper&)> remap;     // reference fields only
  // Reference fields only: points the field at `target` (an object, or its component of the field's
  // type); a list field gets it appended. False when the target has no component of that type.
  std::function<bool(Component*, Object* target)> assign;
};

// Looks names up without making a std::string (a message name may be longer than the short-string buffer).
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

class ClassInfo {
 public:
  explicit ClassInfo(std::string className) : name(std::move(className)) {}

  const std::string& Name() const { return name; }
  const MethodInfo* FindMethod(std::string_view methodName) const;
  // The method bound to that member function (a subclass's replacement of it, if any); nullptr when
  // the class does not register it.
  const MethodInfo* FindMethodByKey(const MethodKey& key) const;
  const FieldInfo* FindField(std::string_view fieldName) const;
  const std::vector<MethodInfo>& Methods() const { return methods; }
  const std::vector<FieldInfo>& Fields() const { return fields; }
  std::unique_ptr<Component> Create() const;                  // nullptr for a class without a default constructor

  void AddMethod(MethodInfo method);
  void AddField(FieldInfo field);
  void SetFactory(std::function<std::unique_ptr<Component>()> make) { factory = std::move(make); }
  void InheritFrom(const ClassInfo& base);                    // copies the base's methods and fields

  static const ClassInfo* Find(std::string_view className);   // any class registered so far
  static void Register(ClassInfo* info);
  static std::vector<const ClassInfo*> All();

 private:
  std::string name;
  std::vector<MethodInfo> methods;
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> methodIndex;
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> fieldIndex;
  std::unordered_map<MethodKey, size_t, MethodKeyHash> keyIndex;
  std::function<std::unique_ptr<Component>()> factory;
};

}  // namespace platform::engine
