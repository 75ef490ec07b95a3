#pragma once
// The base of everything attached to a scene object. Game classes derive through Behaviour<T>
// (Behaviour.h), which gives them their class table and copying; they override the callbacks they need.
//
// Callbacks, in the order a component meets them:
//   Awake       once, when its object is first active in the hierarchy
//   OnEnable    each time it becomes enabled on an active object
//   Start       once, before its first FixedUpdate or Update
//   FixedUpdate every physics step (0.02 s of game time), then contacts
//   Update      every frame; then delayed calls and routines run
//   LateUpdate  every frame, after every Update
//   OnDisable   each time it stops being enabled on an active object (hidden, disabled, destroyed)
//   OnDestroy   once, at the end of the frame in which it (or its object) was destroyed

#include "platform/engine/MethodKey.h"
#include "platform/engine/Value.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform::engine {
class ClassInfo;
class Engine;
struct MethodInfo;
class Object;
class Routine;
}  // namespace platform::engine
namespace platform::physics {
struct Collision;
class Collider;
}  // namespace platform::physics

namespace platform::engine {
enum CallbackMask : std::uint32_t {
  kCallbackUpdate = 1u << 0,
  kCallbackLateUpdate = 1u << 1,
  kCallbackFixedUpdate = 1u << 2,
};

// Identifies a started routine so that it can be stopped; 0 is never a routine.
using RoutineId = std::uint64_t;

class Component {
 public:
  Component() = default;
  Component(const Component& other) : enabled(other.enabled) {}  // engine state is never copied
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual const ClassInfo& Class() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;  // the component's fields; references remapped by the copier

  Object& GetObject() const { return *owner; }
  Object* ObjectPtr() const { return owner; }
  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed || destroyQueued; }

  // Delayed calls of this component's registered methods, on game time. Code names the method by
  // its member function (`Invoke(&Spinner::Reverse, 1.0f)`); the name forms serve what data names
  // (scene bindings, animation events, scripts). Either way the call runs, is dumped and is
  // cancelled under the method's registered name; a method the class does not register is logged.
  void Invoke(std::string_view method, float delaySeconds, Value argument = {});
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;
  template <class C, class R, class... A>
  void Invoke(R (C::*method)(A...), float delaySeconds, Value argument = {}) {
    InvokeKeyed(MethodKey::Of(method), delaySeconds, std::move(argument));
  }
  template <class C, class R>
  void InvokeRepeating(R (C::*method)(), float delaySeconds, float repeatSeconds) {
    InvokeRepeatingKeyed(MethodKey::Of(method), delaySeconds, repeatSeconds);
  }
  template <class C, class R, class... A>
  void CancelInvoke(R (C::*method)(A...)) {
    CancelInvokeKeyed(MethodKey::Of(method));
  }
  template <class C, class R, class... A>
  bool IsInvoking(R (C::*method)(A...)) const {
    return IsInvokingKeyed(MethodKey::Of(method));
  }

  // Calls one of this component's methods by name at once (what data names: scripts, bindings);
  // false, and an error logged, when it has no such method.
  bool CallMethod(std::string_view method, const Value& argument = {});

  // Resumable routines owned by this component; they stop when it is destroyed or its object is hidden.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Lookups relative to the owning object (templates in Object.h).
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

 public:
  // Lifecycle callbacks: override them in the public section of the class.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics reports (delivered between physics steps on the engine's thread).
  virtual void OnCollisionEnter(const physics::Collision&) {}
  virtual void OnCollisionExit(const physics::Collision&) {}
  virtual void OnTriggerEnter(physics::Collider&) {}
  virtual void OnTriggerExit(physics::Collider&) {}

 protected:
  void SetCallbackMask(std::uint32_t mask) { callbacks = mask; }

 private:
  void InvokeKeyed(const MethodKey& key, float delaySeconds, Value argument);
  void InvokeRepeatingKeyed(const MethodKey& key, float delaySeconds, float repeatSeconds);
  void CancelInvokeKeyed(const MethodKey& key);
  bool IsInvokingKeyed(const MethodKey& key) const;
  const MethodInfo* Registered(const MethodKey& key) const;  // nullptr, and an error, when the class lacks it
  void Schedule(const MethodInfo* method, float delaySeconds, float repeatSeconds, Value argument);
  void ScheduleRepeating(const MethodInfo& method, float delaySeconds, float repeatSeconds);

 private:
  friend class Engine;
  friend class Object;

  Object* owner = nullptr;       // set when added to an object
  bool enabled = true;           // the component's own switch
  bool awakened = false;         // Awake has run
  bool started = false;          // Start has run
  bool live = false;             // counted as active and enabled by the engine (OnEnable ran, OnDisable not yet)
  bool destroyQueued = false;    // destroyed this frame, gone at its end
  bool destroyed = false;        // OnDestroy has run
  bool startQueued = false;      // waiting in the engine's start list
  std::uint32_t callbacks = 0;   // which per-frame callbacks the class overrides
  int updateSlot = -1;           // index in the engine's per-callback lists, -1 when absent
  int lateUpdateSlot = -1;
  int fixedUpdateSlot = -1;
};
}  // namespace platform::engine

