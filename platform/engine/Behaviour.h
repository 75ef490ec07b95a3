/*
 * Builds the class tables from member pointers at compile time, so that the engine can reach typed
 * methods and fields through plain Component pointers. The first StaticClass call for a T creates
 * its ClassInfo, copies the base's entries, lets T::Register add its own through ClassBuilder,
 * sets the factory and only then publishes the table by name. Each binding becomes a closure that
 * casts Component back to T, so an instance binding must be run only on a component of that class
 * or one derived from it. Separately, each Behaviour constructor stores the mask of overridden
 * per-frame callbacks in the component.
 */
#pragma once
// Behaviour<T>: the base of every game component class T. It gives T its class table (built once
// from T::Register, if T has one), copying for templates, and tells the engine which per-frame
// callbacks T overrides so that nothing is called for classes that do not need it.
//
//   class Spinner : public engine::Behaviour<Spinner> {
//    public:
//     static constexpr const char* kClassName = "Spinner";
//     static void Register(engine::ClassBuilder<Spinner>& b) {
//       b.Method("Reverse", &Spinner::Reverse);
//       b.Field("speed", &Spinner::speed);
//       b.Ref("target", &Spinner::target);
//     }
//     ...
//   };

#include "platform/base/Log.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Object.h"

#include <type_traits>

namespace platform::engine {

namespace detail {
// Converts by the decayed parameter type, so const std::string& is handled as std::string. The
// result is false when the Value reports a failed conversion; text and Value arguments have no
// failing case here.
template <class A>
bool ConvertArgument(const Value& v, A& out) {
  using D = std::decay_t<A>;
  bool ok = true;
  if constexpr (std::is_same_v<D, bool>) out = v.ToBool(&ok);
  else if constexpr (std::is_enum_v<D>) out = static_cast<D>(v.ToInt(&ok));
  else if constexpr (std::is_integral_v<D>) out = static_cast<D>(v.ToInt(&ok));
  else if constexpr (std::is_floating_point_v<D>) out = static_cast<D>(v.ToDouble(&ok));
  else if constexpr (std::is_same_v<D, std::string>) out = v.ToText();
  else if constexpr (std::is_same_v<D, Value>) out = v;
  else if constexpr (std::is_same_v<D, Object*>) out = v.ToObject(&ok);
  else static_assert(sizeof(D) == 0, "unsupported argument type for a method callable by name");
  return ok;
}

// Gives the object itself when U is an object type, otherwise its component of type U. A null
// result therefore means either a null target or an object without that component, and callers
// tell the two apart by looking at the target.
template <class U>
U* Resolve(Object* target) {
  if (!target) return nullptr;
  if constexpr (std::is_base_of_v<Object, U>) return target;
  else return target->GetComponent<U>();
}

// A null pointer becomes JSON null. A component is reported under the name of its object, so two
// components on one object look the same in a dump.
template <class U>
data::Json ReferenceName(const U* target) {
  if (!target) return nullptr;
  if constexpr (std::is_base_of_v<Object, U>) return target->Name();
  else return target->GetObject().Name();
}
}  // namespace detail

// Fills one ClassInfo with type-erased bindings to members of T. It holds only a reference to the
// table and is needed just while T::Register runs; the closures capture the member pointers by
// value and outlive it.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& target) : info(target) {}

  template <class Base>
  void Inherit() {
    // Entries added later replace those of the same name, so this must come before T's own
    // registrations or the base's bindings would overwrite them.
    info.InheritFrom(Base::StaticClass());
  }

  // Whatever the method returns is discarded; the closure's true only says that the call was made.
  template <class R>
  void Method(std::string name, R (T::*method)()) {
    info.AddMethod({std::move(name), 0, false,
                    [method](Component* c, const Value&) {
                      (static_cast<T*>(c)->*method)();
                      return true;
                    },
                    MethodKey::Of(method)});
  }

  template <class R, class A>
  void Method(std::string name, R (T::*method)(A)) {
    info.AddMethod({std::move(name), 1, false,
                    [method](Component* c, const Value& v) {
                      // The argument is a decayed local copy, which a reference parameter can bind
                      // to for the length of the call. The decayed type must be default
                      // constructible.
                      std::decay_t<A> arg{};
                      // A failed conversion returns before the call, so the method never sees a
                      // half-converted argument.
                      if (!detail::ConvertArgument(v, arg)) return false;
                      (static_cast<T*>(c)->*method)(arg);
                      return true;
                    },
                    MethodKey::Of(method)});
  }

  // The component argument is ignored, so no instance is needed. The empty key keeps the entry out
  // of the lookup by member function; it can be found by name only.
  template <class R>
  void StaticMethod(std::string name, R (*function)()) {
    info.AddMethod({std::move(name), 0, true, [function](Component*, const Value&) {
                      function();
                      return true;
                    },
                    MethodKey{}});
  }

  template <class R, class A>
  void StaticMethod(std::string name, R (*function)(A)) {
    info.AddMethod({std::move(name), 1, true, [function](Component*, const Value& v) {
                      std::decay_t<A> arg{};
                      if (!detail::ConvertArgument(v, arg)) return false;
                      function(arg);
                      return true;
                    },
                    MethodKey{}});
  }

  template <class F>
  void Field(std::string name, F T::*member) {
    MemberField(std::move(name), member, false);
  }

  // A field that is also part of its component's section of the state dump (StateReport::Fields).
  template <class F>
  void ReportedField(std::string name, F T::*member) {
    MemberField(std::move(name), member, true);
  }

  // The closures keep the variable's address, so it must live as long as the class table, which is
  // the whole process.
  template <class F>
  void StaticField(std::string name, F* variable) {
    static_assert(FieldTraits<F>::kSupported, "field type has no JSON form");
    FieldInfo f;
    f.name = std::move(name);
    f.isStatic = true;
    f.get = [variable](const Component*) { return FieldTraits<F>::ToJson(*variable); };
    f.set = [variable](Component*, const data::Json& j) { return FieldTraits<F>::FromJson(j, *variable); };
    info.AddField(std::move(f));
  }

  // A pointer to an object or a component; copies of a hierarchy point into the copy.
  template <class U>
  void Ref(std::string name, U* T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.isReference = true;
    f.get = [member](const Component* c) { return detail::ReferenceName<U>(static_cast<const T*>(c)->*member); };
    // Rewrites the pointer in place after a copy. Null stays null, and a target outside the copied
    // hierarchy maps to itself, so such a reference stays shared with the original.
    f.remap = [member](Component* c, const Remapper& r) {
      U*& ref = static_cast<T*>(c)->*member;
      if (!ref) return;
      if constexpr (std::is_base_of_v<Object, U>) ref = static_cast<U*>(r.MapObject(ref));
      else ref = static_cast<U*>(r.MapComponent(ref));
    };
    f.assign = [member](Component* c, Object* target) {
      U* value = detail::Resolve<U>(target);
      static_cast<T*>(c)->*member = value;
      // A null target clears the field and counts as success. An object without a U component also
      // leaves the field null, but returns false.
      return value != nullptr || target == nullptr;
    };
    info.AddField(std::move(f));
  }

  // A list of pointers to objects or components.
  template <class U>
  void RefList(std::string name, std::vector<U*> T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.isReference = true;
    f.get = [member](const Component* c) {
      data::Json a = data::Json::array();
      for (const U* p : static_cast<const T*>(c)->*member) a.push_back(detail::ReferenceName<U>(p));
      return a;
    };
    f.remap = [member](Component* c, const Remapper& r) {
      // The loop takes each pointer by reference so that the list's own elements change; null
      // entries keep their place.
      for (U*& ref : static_cast<T*>(c)->*member) {
        if (!ref) continue;
        if constexpr (std::is_base_of_v<Object, U>) ref = static_cast<U*>(r.MapObject(ref));
        else ref = static_cast<U*>(r.MapComponent(ref));
      }
    };
    f.assign = [member](Component* c, Object* target) {
      U* value = detail::Resolve<U>(target);
      // An object without a U component leaves the list as it was, while a null target is appended
      // as a null entry.
      if (!value && target) return false;
      (static_cast<T*>(c)->*member).push_back(value);
      return true;
    };
    info.AddField(std::move(f));
  }

 private:
  template <class F>
  void MemberField(std::string name, F T::*member, bool reported) {
    // Rejects an unsupported field type when the class is compiled, rather than when a dump or a
    // script first reaches the field.
    static_assert(FieldTraits<F>::kSupported, "field type has no JSON form");
    FieldInfo f;
    f.name = std::move(name);
    f.reported = reported;
    f.get = [member](const Component* c) { return FieldTraits<F>::ToJson(static_cast<const T*>(c)->*member); };
    f.set = [member](Component* c, const data::Json& j) {
      return FieldTraits<F>::FromJson(j, static_cast<T*>(c)->*member);
    };
    info.AddField(std::move(f));
  }

  ClassInfo& info;
};

// T is the class itself and Base its parent, which may be another Behaviour class. T has to be the
// class that derives from this template, because Clone casts to it.
template <class T, class Base = Component>
class Behaviour : public Base {
 public:
  // Base constructors run first, so in a chain of Behaviour classes the mask of the most derived
  // one is written last and stays.
  Behaviour() { this->SetCallbackMask(this->CallbacksOf()); }
  // Component's copy constructor does not carry the mask over, so a copy has to set it again.
  Behaviour(const Behaviour& other) : Base(other) { this->SetCallbackMask(this->CallbacksOf()); }

  const ClassInfo& Class() const override { return StaticClass(); }

  std::unique_ptr<Component> Clone() const override {
    // Decided at compile time, so a class with a move-only member still builds. Cloning it logs an
    // error and returns nullptr, which callers must expect.
    if constexpr (std::is_copy_constructible_v<T>) {
      return std::make_unique<T>(static_cast<const T&>(*this));
    } else {
      base::LogF(base::LogLevel::Error, "%s cannot be copied", StaticClass().Name().c_str());
      return nullptr;
    }
  }

  static const ClassInfo& StaticClass() {
    // The static initialiser runs once, even with several threads. T::Register must not call
    // T::StaticClass, as re-entering the initialiser is undefined.
    static ClassInfo* info = [] {
      auto* created = new ClassInfo(T::kClassName);  // lives for the whole process, like the class itself
      // Inherited entries go in first, so that T's registrations under the same names replace
      // them.
      if constexpr (!std::is_same_v<Base, Component>) created->InheritFrom(Base::StaticClass());
      ClassBuilder<T> builder(*created);
      // Checks that the call compiles with ClassBuilder<T>. A Register inherited from a parent
      // that takes the parent's builder does not match and is not run twice; one with any other
      // unfitting signature is skipped without a compile error.
      if constexpr (requires { T::Register(builder); }) T::Register(builder);
      if constexpr (std::is_default_constructible_v<T>) {
        created->SetFactory([] { return std::unique_ptr<Component>(std::make_unique<T>()); });
      }
      // Published last, so that a lookup by name finds a filled table.
      ClassInfo::Register(created);
      return created;
    }();
    return *info;
  }

 private:
  static constexpr std::uint32_t CallbacksOf() {
    std::uint32_t mask = 0;
    // The type of &T::Update names the class that declares it, so it differs from Component's once
    // T or a parent overrides it. Overriding Update and FixedUpdate gives 1 | 4 = 5. These
    // callbacks must be accessible here and not overloaded, or the expression does not compile.
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kCallbackUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kCallbackLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kCallbackFixedUpdate;
    return mask;
  }
};

// Makes a class known by name (for scene data and scripts) before any instance exists.
template <class T>
const ClassInfo& RegisterClass() {
  return T::StaticClass();
}

}  // namespace platform::engine
