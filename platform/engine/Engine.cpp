/*
 * Holds the object tree, switches objects and components on and off, and drives one frame from
 * input to end of frame. Cloning, adding a component or showing an object leads to Activate, which
 * wakes the component and registers it in the start queue and the lists that Frame walks. Destroy
 * and HideLater merely record a request, and EndOfFrame carries it out. Callbacks may change the
 * scene during a walk, so the lists keep null holes until CompactLists closes them.
 */
#include "platform/engine/Engine.h"

#include "platform/base/Log.h"
#include "platform/engine/ClassInfo.h"

#include <algorithm>
#include <cstdlib>

namespace platform::engine {
namespace {
Engine* currentEngine = nullptr;
// Frame adds this slack when it compares the accumulator with a step, so 0.0199999 still counts as
// a full step of 0.02.
constexpr double kTimeEpsilon = 1e-6;  // delays are given as floats

// Maps an original object or component to its copy when it lies inside the copied hierarchy.
class CloneRemapper : public Remapper {
 public:
  // Keeps references only, so both maps must outlive the remapper; in Instantiate all three are
  // locals of one call.
  CloneRemapper(const std::unordered_map<const Object*, Object*>& o,
                const std::unordered_map<const Component*, Component*>& c)
      : objects(o), components(c) {}
  // A pointer to something outside the copied hierarchy, or a null one, comes back unchanged, so
  // the copy shares outside objects with its original.
  Object* MapObject(Object* original) const override {
    auto it = objects.find(original);
    return it == objects.end() ? original : it->second;
  }
  Component* MapComponent(Component* original) const override {
    auto it = components.find(original);
    return it == components.end() ? original : it->second;
  }

 private:
  const std::unordered_map<const Object*, Object*>& objects;
  const std::unordered_map<const Component*, Component*>& components;
};
}  // namespace

// Engines nest like a stack: each remembers the one that was current before it and hands the place
// back in its destructor.
Engine::Engine() : previous(currentEngine) {
  currentEngine = this;
  // The reserved sizes are no limits; they only put off allocation until a list outgrows them.
  updateList.reserve(1024);
  lateUpdateList.reserve(256);
  fixedUpdateList.reserve(1024);
  startQueue.reserve(1024);
  startWork.reserve(1024);
  calls.reserve(256);
  routines.reserve(64);
  destroyQueue.reserve(256);
  componentDestroyQueue.reserve(64);
  delayedDestroys.reserve(256);
  destroySubtree.reserve(256);
}

Engine::~Engine() {
  inFrame = false;
  while (!roots.empty()) DestroyNow(roots.back().get());
  // The objects had to go first, because DestroyNow reports each component to every system in this
  // list.
  systems.clear();
  for (auto& slot : routines) {
    if (slot.handle) slot.handle.destroy();
  }
  routines.clear();
  // Goes backwards, so a system made later, which may rely on an earlier one, is destroyed before
  // it.
  for (auto it = ownedSystems.rbegin(); it != ownedSystems.rend(); ++it) it->second.reset();
  ownedSystems.clear();
  if (currentEngine == this) currentEngine = previous;
}

Engine& Engine::Current() {
  if (!currentEngine) {
    base::Log(base::LogLevel::Error, "no engine is running");
    std::abort();
  }
  return *currentEngine;
}

Engine* Engine::CurrentOrNull() { return currentEngine; }

// ---- objects ----

Object* Engine::CreateObject(std::string name, Object* parent) {
  auto object = std::unique_ptr<Object>(new Object(*this, std::move(name), nextInstanceId++));
  Object* raw = object.get();
  objectsById.emplace(raw->instanceId, raw);
  raw->parent = parent;
  if (parent) {
    parent->children.push_back(std::move(object));
  } else {
    roots.push_back(std::move(object));
  }
  RefreshHierarchyActive(raw, parent ? parent->activeInHierarchy : true);
  return raw;
}

// Builds the copy detached from the scene, without waking anything, and fills both maps for the
// remapping in Instantiate. Children queued for destruction are left out, so a reference to one of
// them finds no entry and keeps pointing at the original.
Object* Engine::CloneHierarchy(const Object& original, std::unordered_map<const Object*, Object*>& objects,
                               std::unordered_map<const Component*, Component*>& components) {
  auto copy = std::unique_ptr<Object>(new Object(*this, original.name, nextInstanceId++));
  Object* raw = copy.release();  // owned by its parent once attached
  objectsById.emplace(raw->instanceId, raw);
  raw->layer = original.layer;
  raw->activeSelf = original.activeSelf;
  raw->localPosition = original.localPosition;
  raw->localRotation = original.localRotation;
  raw->localScale = original.localScale;
  objects.emplace(&original, raw);
  // One spare place (one allocation, as few as copying them one by one): a component added while the
  // game runs (a pull, a blink) takes no new memory. An object without components stays without.
  if (!original.components.empty()) raw->components.reserve(original.components.size() + 1);
  for (const auto& c : original.components) {
    if (c->IsDestroyed()) continue;
    std::unique_ptr<Component> clone = c->Clone();
    // A component whose Clone returns null is missing from the copy and from the map.
    if (!clone) continue;
    clone->owner = raw;
    components.emplace(c.get(), clone.get());
    raw->components.push_back(std::move(clone));
  }
  for (const auto& child : original.children) {
    if (child->destroyQueued) continue;
    Object* childCopy = CloneHierarchy(*child, objects, components);
    childCopy->parent = raw;
    raw->children.emplace_back(childCopy);
  }
  return raw;
}

// The order matters: a field may refer to an object copied later, so remapping waits for the whole
// tree, and activation comes last so that Awake finds the fields remapped and the parent in place.
Object* Engine::Instantiate(const Object& original, Object* parent) {
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Component*, Component*> components;
  Object* copy = CloneHierarchy(original, objects, components);
  // Only the top object is renamed: a copy of "Ball" is "Ball(Clone)", while its children keep
  // their names.
  copy->name += "(Clone)";
  CloneRemapper remapper(objects, components);
  for (auto& [from, to] : components) {
    for (const FieldInfo& field : to->Class().Fields()) {
      if (field.remap) field.remap(to, remapper);
    }
  }
  copy->parent = parent;
  if (parent) {
    parent->children.emplace_back(copy);
  } else {
    roots.emplace_back(copy);
  }
  copy->MarkTransformDirty();
  RefreshHierarchyActive(copy, parent ? parent->activeInHierarchy : true);
  return copy;
}

Object* Engine::Instantiate(const Object& original, Vector3 position, Quaternion rotation, Object* parent) {
  Object* copy = Instantiate(original, parent);
  // The copy is already active here, so Awake and OnEnable ran with the pose copied from the
  // original.
  copy->SetPositionAndRotation(position, rotation);
  return copy;
}

void Engine::Destroy(Object* object, float delaySeconds) {
  if (!object || object->destroyQueued) return;
  if (delaySeconds > 0) {
    // Stores the id, not the pointer, so an object that goes earlier is simply not found when the
    // request falls due. Due times follow game time: a delay of 2 asked for at 10 is due at 12,
    // and a time scale of 0 holds it back.
    delayedDestroys.push_back({object->instanceId, nullptr, time.gameTime + delaySeconds});
    return;
  }
  // From now on a second Destroy does nothing and FindObjectById no longer returns the object,
  // though its memory and callbacks last until the queue is emptied.
  object->destroyQueued = true;
  destroyQueue.push_back(object->instanceId);
}

void Engine::Destroy(Component* component, float delaySeconds) {
  if (!component || component->IsDestroyed()) return;
  if (delaySeconds > 0) {
    // The owner's id goes along so that EndOfFrame can check that the owner still holds this
    // component before it follows the pointer.
    delayedDestroys.push_back({component->owner->instanceId, component, time.gameTime + delaySeconds});
    return;
  }
  component->destroyQueued = true;
  componentDestroyQueue.push_back(component);
}

void Engine::HideLater(Object* object, float delaySeconds) {
  if (!object || object->destroyQueued) return;
  // Even a delay of zero takes this route, so the object stays visible until the end of the frame.
  delayedDestroys.push_back({object->instanceId, nullptr, time.gameTime + std::max(delaySeconds, 0.0f), true});
}

void Engine::DestroyImmediate(Object* object) {
  // Skips the queue: the callbacks run inside this call, and pointers into the subtree are invalid
  // afterwards.
  if (object) DestroyNow(object);
}

void Engine::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  // UnloadScene checks the flag on roots only, so a child must first become a root.
  if (object->parent) object->SetParent(nullptr, true);
  object->surviveSceneLoad = true;
}

Object* Engine::FindObject(std::string_view name) const {
  for (const auto& root : roots) {
    // Nothing below an inactive object can be active, so the whole branch is skipped.
    if (!root->activeInHierarchy) continue;
    if (root->name == name) return root.get();
    std::function<Object*(Object*)> search = [&](Object* o) -> Object* {
      for (const auto& child : o->children) {
        if (!child->activeInHierarchy) continue;
        if (child->name == name) return child.get();
        if (Object* found = search(child.get())) return found;
      }
      return nullptr;
    };
    if (Object* found = search(root.get())) return found;
  }
  return nullptr;
}

Object* Engine::FindObjectById(int instanceId) const {
  auto it = objectsById.find(instanceId);
  if (it == objectsById.end() || it->second->destroyQueued) return nullptr;
  return it->second;
}

Component* Engine::FindComponentByClass(std::string_view className, bool preferActive) const {
  Component* fallback = nullptr;
  Component* found = nullptr;
  ForEachObject([&](Object& o) {
    // ForEachObject cannot be stopped early, so once a match is found the remaining visits do
    // nothing.
    if (found || o.destroyQueued) return;
    for (const auto& c : o.components) {
      if (c->IsDestroyed() || c->Class().Name() != className) continue;
      if (!preferActive || c->IsActiveAndEnabled()) {
        found = c.get();
        return;
      }
      // Remembers the first inactive match, which is returned only if no active one turns up.
      if (!fallback) fallback = c.get();
    }
  });
  return found ? found : fallback;
}

// Walks by index and reads the size again each time, so a visit may append objects, and those are
// visited too.
void Engine::ForEachObject(const std::function<void(Object&)>& visit) const {
  std::function<void(Object&)> walk = [&](Object& o) {
    visit(o);
    for (size_t i = 0; i < o.children.size(); ++i) walk(*o.children[i]);
  };
  for (size_t i = 0; i < roots.size(); ++i) walk(*roots[i]);
}

// ---- activation ----

void Engine::RefreshHierarchyActive(Object* o, bool parentActive) {
  // An unchanged result ends the walk, since the children take nothing else from above. Hiding a
  // parent therefore sends no callbacks into a branch that was already hidden.
  const bool now = parentActive && o->activeSelf && !o->destroyQueued;
  if (now == o->activeInHierarchy) return;
  // Set before the callbacks run, so they read the new state and a nested change is compared with
  // it.
  o->activeInHierarchy = now;
  for (size_t i = 0; i < o->components.size(); ++i) {
    Component* c = o->components[i].get();
    if (now) {
      if (!o->activeInHierarchy) break;  // a callback hid the object again
      Activate(c);
    } else {
      Deactivate(c);
      // Hiding the object ends its routines for good, whereas disabling a single component leaves
      // them running.
      StopRoutinesOf(c);
    }
  }
  for (size_t i = 0; i < o->children.size(); ++i) {
    Object* child = o->children[i].get();
    // Passes the current state instead of the computed one, as a callback above may have changed
    // it.
    RefreshHierarchyActive(child, o->activeInHierarchy);
    // A callback may have taken the child out (a component that makes its object survive scene loads):
    // the next sibling now sits at this index.
    if (i < o->children.size() && o->children[i].get() != child) --i;
  }
}

void Engine::Activate(Component* c) {
  if (c->destroyQueued || c->destroyed) return;
  // Awake runs once in a component's life and needs only an active object, so a disabled component
  // gets it too.
  if (!c->awakened) {
    c->awakened = true;
    c->Awake();
  }
  // Awake may have hidden the object or disabled or destroyed the component, so everything is
  // checked again.
  if (c->enabled && !c->live && c->owner->activeInHierarchy && !c->destroyQueued) {
    // Set before OnEnable, so a nested Activate cannot register or enable the component twice.
    c->live = true;
    Register(c);
    c->OnEnable();
  }
}

void Engine::Deactivate(Component* c) {
  // Only a live component gets OnDisable, which keeps it paired with OnEnable.
  if (!c->live) return;
  c->live = false;
  Unregister(c);
  c->OnDisable();
}

void Engine::Register(Component* c) {
  // Start runs once in a lifetime, so enabling a started component again does not queue it.
  if (!c->started && !c->startQueued) {
    c->startQueued = true;
    startQueue.push_back(c);
  }
  // A slot is the component's index in the list, or negative when it is not in it; this lets
  // Unregister find the place without a search.
  if ((c->callbacks & kCallbackUpdate) && c->updateSlot < 0) {
    c->updateSlot = static_cast<int>(updateList.size());
    updateList.push_back(c);
  }
  if ((c->callbacks & kCallbackLateUpdate) && c->lateUpdateSlot < 0) {
    c->lateUpdateSlot = static_cast<int>(lateUpdateList.size());
    lateUpdateList.push_back(c);
  }
  if ((c->callbacks & kCallbackFixedUpdate) && c->fixedUpdateSlot < 0) {
    c->fixedUpdateSlot = static_cast<int>(fixedUpdateList.size());
    fixedUpdateList.push_back(c);
  }
}

void Engine::Unregister(Component* c) {
  // Leaves a hole because the list may be in the middle of a walk: erasing slot 2 would move slot
  // 3 into its place, and that component would miss its turn.
  if (c->updateSlot >= 0) { updateList[c->updateSlot] = nullptr; c->updateSlot = -1; listsHaveHoles = true; }
  if (c->lateUpdateSlot >= 0) { lateUpdateList[c->lateUpdateSlot] = nullptr; c->lateUpdateSlot = -1; listsHaveHoles = true; }
  if (c->fixedUpdateSlot >= 0) { fixedUpdateList[c->fixedUpdateSlot] = nullptr; c->fixedUpdateSlot = -1; listsHaveHoles = true; }
}

void Engine::CompactLists() {
  if (!listsHaveHoles) return;
  auto compact = [](std::vector<Component*>& list, int Component::*slot) {
    size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      // Keeps the order and renumbers: in [a, null, c] the slot of c goes from 2 to 1.
      c->*slot = static_cast<int>(out);
      list[out++] = c;
    }
    list.resize(out);
  };
  compact(updateList, &Component::updateSlot);
  compact(lateUpdateList, &Component::lateUpdateSlot);
  compact(fixedUpdateList, &Component::fixedUpdateSlot);
  listsHaveHoles = false;
}

void Engine::ComponentAdded(Component* c) {
  if (c->owner->activeInHierarchy) Activate(c);
}

void Engine::ComponentEnabledChanged(Component* c) {
  // Nothing to do while the object is hidden; Activate reads the enabled flag when it is shown.
  if (!c->owner->activeInHierarchy) return;
  if (c->enabled) Activate(c);
  else Deactivate(c);
}

void Engine::ObjectActiveChanged(Object* o) {
  RefreshHierarchyActive(o, o->parent ? o->parent->activeInHierarchy : true);
}

// ---- frame loop ----

template <class F>
void Engine::RunList(std::vector<Component*>& list, F call) {
  // The count is fixed at the start, so components registered by a callback wait for the next run
  // of this list.
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    if (c && c->live) call(c);
  }
}

void Engine::RunPendingStarts() {
  // Starts may enable further components; those start in the same pass, up to a sane depth.
  for (int round = 0; round < 16 && !startQueue.empty(); ++round) {
    // New entries go into the emptied queue and form the next round; whatever is left after the
    // last round waits for the next call.
    startWork.swap(startQueue);
    for (size_t i = 0; i < startWork.size(); ++i) {
      Component* c = startWork[i];
      if (!c) continue;
      // Cleared even if Start does not run now, so a component hidden before its turn can be
      // queued again when shown.
      c->startQueued = false;
      if (c->live && !c->started && !c->destroyQueued) {
        c->started = true;
        c->Start();
      }
    }
    startWork.clear();
  }
}

void Engine::RunFixedStep() {
  const float frameDelta = time.deltaTime;
  time.inFixedStep = true;
  // During the step, deltaTime reads as the fixed step; the frame's own value is put back at the
  // end.
  time.deltaTime = time.fixedDeltaTime;
  time.fixedTime += time.fixedDeltaTime;
  RunPendingStarts();
  RunList(fixedUpdateList, [](Component* c) { c->FixedUpdate(); });
  // Two loops, so every system has prepared before the first one steps.
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->BeforeFixedStep();
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->FixedStep();
  time.inFixedStep = false;
  time.deltaTime = frameDelta;
}

void Engine::Frame(double unscaledDeltaSeconds) {
  inFrame = true;
  if (unscaledDeltaSeconds < 0) unscaledDeltaSeconds = 0;
  // A stall is cut for game time but not for unscaled time: with a maximum of 0.1 and a time scale
  // of 0.5, a stall of 2 s adds 0.05 to one and 2 to the other.
  const double cut = std::min<double>(unscaledDeltaSeconds, time.maximumDeltaTime);
  const double scaled = cut * time.timeScale;
  time.unscaledDeltaTime = static_cast<float>(unscaledDeltaSeconds);
  time.unscaledTime += unscaledDeltaSeconds;
  time.deltaTime = static_cast<float>(scaled);
  time.gameTime += scaled;
  // Moves a fifth of the way to the new value each frame: from 0.016 with a delta of 0.036 it
  // becomes 0.020.
  time.smoothDeltaTime = time.frameCount == 0 ? time.deltaTime
                                              : time.smoothDeltaTime + (time.deltaTime - time.smoothDeltaTime) * 0.2f;
  time.frameCount++;

  input.BeginFrame();
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->BeginFrame();
  RunPendingStarts();

  accumulator += scaled;
  int steps = 0;
  // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and keeps 0.01
  // for the next.
  while (accumulator + kTimeEpsilon >= time.fixedDeltaTime && steps < maxStepsPerFrame) {
    RunFixedStep();
    accumulator -= time.fixedDeltaTime;
    ++steps;
  }
  // With a cap of 8 and a step of 0.02, a backlog of 0.30 runs 0.16 and drops the other 0.14.
  if (steps == maxStepsPerFrame && accumulator > time.fixedDeltaTime) accumulator = 0;  // give up catching up
  // The slack in the loop test can leave a tiny negative rest.
  if (accumulator < 0) accumulator = 0;

  // Components enabled during the physics steps get their Start before their first Update.
  RunPendingStarts();
  RunList(updateList, [](Component* c) { c->Update(); });
  RunDelayedCalls();
  RunRoutines();
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->AfterUpdate();
  RunList(lateUpdateList, [](Component* c) { c->LateUpdate(); });
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->EndFrame();
  EndOfFrame();
  inFrame = false;
}

void Engine::AddSystem(EngineSystem* system) {
  // A system added twice would otherwise take its turn twice in each frame.
  if (std::find(systems.begin(), systems.end(), system) == systems.end()) systems.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems, system); }

}  // namespace platform::engine
