/*
 * Implements the scene tree, its transforms and message delivery. Each object holds its children
 * by unique_ptr, so re-parenting moves that pointer from one list to another. Local position,
 * rotation and scale are what is stored; world values are a cache. Setters change the local values
 * and call MarkTransformDirty on the subtree, and world getters refresh through UpdateWorldCache
 * first. Activation changes, re-parenting and new components are reported to the Engine.
 */
#include "platform/engine/Object.h"

#include "platform/base/Log.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace platform::engine {

Object::Object(Engine& owner, std::string objectName, int id)
    : engine(&owner), name(std::move(objectName)), instanceId(id) {}

Object::~Object() = default;

void Object::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  engine->ObjectActiveChanged(this);
}

Object* Object::FindChild(std::string_view childName) const {
  for (const auto& child : children) {
    if (!child->destroyQueued && child->name == childName) return child.get();
  }
  return nullptr;
}

// Each child is tested before its own subtree, and that subtree before the next sibling. A child
// queued for destruction hides everything below it.
Object* Object::FindDescendant(std::string_view descendantName) const {
  for (const auto& child : children) {
    if (child->destroyQueued) continue;
    if (child->name == descendantName) return child.get();
    if (Object* found = child->FindDescendant(descendantName)) return found;
  }
  return nullptr;
}

Object* Object::FindPath(std::string_view path) const {
  const Object* at = this;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    // For "Panel/Content/Item" this looks up "Panel" and leaves "Content/Item". On the last part
    // slash is npos, so substr takes the rest. A missing part makes `at` null and ends the loop;
    // an empty path returns this object.
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

int Object::SiblingIndex() const {
  if (!parent) return 0;
  for (size_t i = 0; i < parent->children.size(); ++i) {
    if (parent->children[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Object::SetSiblingIndex(int index) {
  if (!parent) return;
  auto& list = parent->children;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  std::unique_ptr<Object> self = std::move(*it);
  list.erase(it);
  // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C, and 99 is
  // clamped to 2, the end.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(self));
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent) {
    if (o == ancestor) return true;
  }
  return false;
}

void Object::SetParent(Object* newParent, bool keepWorldPlacement) {
  if (newParent == parent) return;
  // Refuses a cycle, which would make the walks up and down the tree endless. IsChildOf is true
  // for the object itself, so that case is caught too.
  if (newParent && newParent->IsChildOf(this)) {
    base::LogF(base::LogLevel::Error, "%s cannot become a child of its own descendant", name.c_str());
    return;
  }
  // Read before the move, because the world values depend on the old parent.
  const Vector3 position = Position();
  const Quaternion rotation = Rotation();
  const Vector3 scale = LossyScale();

  auto& from = parent ? parent->children : engine->roots;
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  std::unique_ptr<Object> self = std::move(*it);
  from.erase(it);
  parent = newParent;
  surviveSceneLoad = false;
  (newParent ? newParent->children : engine->roots).push_back(std::move(self));

  if (keepWorldPlacement) {
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    // Undoes the per-axis product in UpdateWorldCache: world scale 6 under a parent scale of 2
    // gives local 3. On an axis where the parent's scale is 0, the world scale is kept as the
    // local one.
    localScale = {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)};
    localRotation = parent ? parent->Rotation().Inverse() * rotation : rotation;
    localPosition = parent ? parent->InverseTransformPoint(position) : position;
  }
  MarkTransformDirty();
  // Whether the object is active in the hierarchy depends on the new parent, so the engine is told
  // even though activeSelf has not changed.
  engine->ObjectActiveChanged(this);
}

// Goes through the whole subtree even where worldDirty is already set, since every descendant's
// transformVersion has to change as well.
void Object::MarkTransformDirty() {
  ++transformVersion;
  worldDirty = true;
  for (const auto& child : children) child->MarkTransformDirty();
}

// Refreshes ancestors first and stops at the first clean one. That is sound because dirtying
// always covers the subtree, so a clean object has clean ancestors.
void Object::UpdateWorldCache() const {
  if (!worldDirty) return;
  if (parent) {
    parent->UpdateWorldCache();
    worldRotation = parent->worldRotation * localRotation;
    worldScale = Vector3::Scale(parent->worldScale, localScale);
    // With an unrotated parent at x = 10 and scale 2, a local x of 1 lands at 12.
    worldPosition = parent->worldPosition + parent->worldRotation * Vector3::Scale(parent->worldScale, localPosition);
  } else {
    worldRotation = localRotation;
    worldScale = localScale;
    worldPosition = localPosition;
  }
  worldDirty = false;
}

void Object::SetLocalPosition(Vector3 value) {
  localPosition = value;
  MarkTransformDirty();
}

void Object::SetLocalRotation(Quaternion value) {
  localRotation = value.Normalized();
  MarkTransformDirty();
}

void Object::SetLocalScale(Vector3 value) {
  localScale = value;
  MarkTransformDirty();
}

Vector3 Object::Position() const {
  UpdateWorldCache();
  return worldPosition;
}

void Object::SetPosition(Vector3 value) {
  localPosition = parent ? parent->InverseTransformPoint(value) : value;
  MarkTransformDirty();
}

Quaternion Object::Rotation() const {
  UpdateWorldCache();
  return worldRotation;
}

void Object::SetRotation(Quaternion value) {
  localRotation = parent ? (parent->Rotation().Inverse() * value).Normalized() : value.Normalized();
  MarkTransformDirty();
}

Vector3 Object::LossyScale() const {
  UpdateWorldCache();
  return worldScale;
}

// SetPosition depends on the parent's transform and not on this rotation, so the order is free.
// The subtree is marked dirty twice.
void Object::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Object::TransformPoint(Vector3 local) const {
  UpdateWorldCache();
  return worldPosition + worldRotation * Vector3::Scale(worldScale, local);
}

// Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis with zero
// scale cannot be inverted and yields 0.
Vector3 Object::InverseTransformPoint(Vector3 world) const {
  UpdateWorldCache();
  const Vector3 unrotated = worldRotation.Inverse() * (world - worldPosition);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, worldScale.x), safeDiv(unrotated.y, worldScale.y), safeDiv(unrotated.z, worldScale.z)};
}

void Object::LookAt(Vector3 worldTarget, Vector3 up) {
  const Vector3 forward = worldTarget - Position();
  // A target closer than about 1e-5 units gives no usable direction, so the rotation stays as it
  // is.
  if (forward.SqrMagnitude() < 1e-10f) return;
  SetRotation(Quaternion::LookRotation(forward, up));
}

Component* Object::AddComponentInstance(std::unique_ptr<Component> component) {
  PV_CHECK_RETURN(component != nullptr, nullptr);
  PV_CHECK_RETURN(!destroyQueued, nullptr);
  Component* raw = component.get();
  // The owner and the list entry are set before the engine hears of the component, so it is
  // already attached when ComponentAdded runs.
  raw->owner = this;
  components.push_back(std::move(component));
  engine->ComponentAdded(raw);
  return raw;
}

Component* Object::GetComponentByClass(std::string_view className) const {
  for (const auto& c : components) {
    // Matches the exact class name, so a derived class is not found by its base's name, unlike
    // with the dynamic_cast in GetComponent<T>.
    if (!c->IsDestroyed() && c->Class().Name() == className) return c.get();
  }
  return nullptr;
}

bool Object::SendMessage(std::string_view method, const Value& argument, bool requireReceiver) {
  bool received = false;
  // Indexed, with the size read again each round, because an invoked method may add components and
  // reallocate the vector. Those added during the loop get the message too.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->IsDestroyed()) continue;
    if (const MethodInfo* m = c->Class().FindMethod(method)) {
      // Having the method counts as receiving, even if the argument then does not fit; that is
      // logged separately.
      received = true;
      if (!m->invoke(c, argument)) {
        base::LogF(base::LogLevel::Error, "message %.*s to %s: the argument does not fit",
                       static_cast<int>(method.size()), method.data(), name.c_str());
      }
    }
  }
  if (!received && requireReceiver) {
    base::LogF(base::LogLevel::Error, "message %.*s has no receiver on %s", static_cast<int>(method.size()),
                   method.data(), name.c_str());
  }
  return received;
}

void Object::BroadcastMessage(std::string_view method, const Value& argument) {
  // An inactive object ends the broadcast for its whole branch. A branch without the method is no
  // error, as requireReceiver is false below.
  if (!activeInHierarchy) return;
  SendMessage(method, argument, false);
  for (size_t i = 0; i < children.size(); ++i) children[i]->BroadcastMessage(method, argument);
}

}  // namespace platform::engine
