#pragma once
// A scene object: a name, a layer, a place in the hierarchy, a transform and its components.
// The scene owns root objects; every object owns its children and its components.

#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {

class Engine;

class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Identity
  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  int InstanceId() const { return instanceId; }                 // unique for the life of the process
  Engine& GetEngine() const { return *engine; }
  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }
  bool IsDestroyed() const { return destroyQueued; }            // destroyed this frame or earlier

  // Showing and hiding
  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);                                   // fires OnEnable/OnDisable down the hierarchy

  // Hierarchy
  Object* Parent() const { return parent; }
  size_t ChildCount() const { return children.size(); }
  Object* Child(size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
  Object* FindChild(std::string_view childName) const;          // direct child by name
  Object* FindDescendant(std::string_view descendantName) const; // depth-first, in child order
  Object* FindPath(std::string_view path) const;                // "Panel/Content/Item"
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Object* ancestor) const;                 // true for itself too
  void SetParent(Object* newParent, bool keepWorldPlacement = true);  // nullptr: a root of the scene
  // Room for `count` children in all, so that objects parented here later (pooled objects riding on
  // a pooled one) take no memory when they arrive.
  void ReserveChildren(size_t count) { children.reserve(count); }

  // Transform: local values relative to the parent, world values through the hierarchy
  Vector3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vector3 value);
  Quaternion LocalRotation() const { return localRotation; }
  void SetLocalRotation(Quaternion value);
  Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(Vector3 value);
  Vector3 Position() const;
  void SetPosition(Vector3 value);
  Quaternion Rotation() const;
  void SetRotation(Quaternion value);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  Vector3 LossyScale() const;
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());
  std::uint64_t TransformVersion() const { return transformVersion; }  // changes whenever the world placement may have

  // Components
  template <class T, class... Args> T* AddComponent(Args&&... args);
  Component* AddComponentInstance(std::unique_ptr<Component> component);
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  Component* GetComponentByClass(std::string_view className) const;
  size_t ComponentCount() const { return components.size(); }
  Component* ComponentAt(size_t index) const { return components[index].get(); }

  // Messages by name with one argument to every component of this object that has the method.
  bool SendMessage(std::string_view method, const Value& argument = {}, bool requireReceiver = true);
  // The same to this object and all its active descendants.
  void BroadcastMessage(std::string_view method, const Value& argument = {});

 private:
  friend class Engine;
  Object(Engine& owner, std::string objectName, int id);
  void MarkTransformDirty();
  void UpdateWorldCache() const;

  Engine* engine;
  std::string name;
  int instanceId;
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = false;          // set by the engine when the object joins an active parent
  bool destroyQueued = false;
  bool surviveSceneLoad = false;           // roots only
  Object* parent = nullptr;
  std::vector<std::unique_ptr<Object>> children;
  std::vector<std::unique_ptr<Component>> components;

  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale = Vector3::One();
  mutable bool worldDirty = true;
  mutable Vector3 worldPosition;
  mutable Quaternion worldRotation;
  mutable Vector3 worldScale = Vector3::One();
  std::uint64_t transformVersion = 0;
};

// ---- templates ----

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
  return static_cast<T*>(AddComponentInstance(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : components) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : children) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent) {
    if (T* found = o->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return;
  for (const auto& c : components) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (const auto& child : children) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner->GetComponentInParent<T>(); }

}  // namespace platform::engine
