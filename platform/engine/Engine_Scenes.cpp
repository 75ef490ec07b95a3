/*
 * Carries out queued destruction and replaces scenes. EndOfFrame turns due delayed requests into
 * queue entries, empties the queues until callbacks add no more, closes the holes in the update
 * lists and only then loads a requested scene. Both ways of destroying keep one order: OnDisable,
 * OnDestroy, removal from calls, queues and systems, and freeing last, so that no callback or
 * system hook is handed a component already freed.
 */
#include "platform/engine/Engine.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <functional>

namespace platform::engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // delays are given as floats

// Visits a parent before its children.
void ForSubtree(Object* o, const std::function<void(Object*)>& visit) {
  visit(o);
  for (size_t i = 0; i < o->ChildCount(); ++i) ForSubtree(o->Child(i), visit);
}
}  // namespace

// ---- destruction and scenes ----

void Engine::EndOfFrame() {
  for (size_t i = 0; i < delayedDestroys.size();) {
    if (delayedDestroys[i].due > time.gameTime + kTimeEpsilon) {
      ++i;
      continue;
    }
    // Copied and erased before it is acted on, because SetActive runs callbacks that may add
    // requests. The index stays put, as the next entry has moved into this place.
    DelayedDestroy d = delayedDestroys[i];
    delayedDestroys.erase(delayedDestroys.begin() + static_cast<long>(i));
    Object* o = FindObjectById(d.objectId);
    if (!o) continue;
    if (d.hideOnly) {
      o->SetActive(false);
    } else if (!d.component) {
      // Sets the flag directly, since the delay is over; FindObjectById has already ruled out
      // objects queued before.
      o->destroyQueued = true;
      destroyQueue.push_back(d.objectId);
    } else if (OwnsComponent(o, d.component) && !d.component->IsDestroyed()) {
      d.component->destroyQueued = true;
      componentDestroyQueue.push_back(d.component);
    }
  }
  // Destruction callbacks may destroy more; keep going until nothing is left.
  while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
    while (!componentDestroyQueue.empty()) {
      Component* c = componentDestroyQueue.back();
      componentDestroyQueue.pop_back();
      DestroyComponentNow(c);
    }
    while (!destroyQueue.empty()) {
      const int id = destroyQueue.back();
      destroyQueue.pop_back();
      // The object may already be gone with a destroyed ancestor.
      auto it = objectsById.find(id);
      if (it != objectsById.end()) DestroyNow(it->second);
    }
  }
  // The frame's list walks are over by now, so slots can be renumbered.
  CompactLists();
  if (!pendingScene.empty()) {
    // Taken out before loading, so a LoadScene call made by the builder stays pending for the next
    // end of frame.
    std::string name = std::move(pendingScene);
    pendingScene.clear();
    LoadSceneNow(name);
  }
}

bool Engine::OwnsComponent(const Object* o, const Component* c) {
  for (const auto& own : o->components) {
    if (own.get() == c) return true;
  }
  return false;
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroyed) return;
  c->destroyQueued = true;
  Deactivate(c);
  StopRoutinesOf(c);
  // OnDestroy is paired with Awake: a component that never woke goes without it.
  if (c->awakened && !c->destroyed) {
    // Set before the callback, so a nested attempt to destroy the component returns at once.
    c->destroyed = true;
    c->OnDestroy();
  }
  c->destroyed = true;
  CancelCalls(c, "");
  for (auto& q : startQueue) if (q == c) q = nullptr;
  // Must come before the erase below, which frees the component, so that systems still get a valid
  // pointer.
  for (auto* s : systems) s->ComponentRemoved(c);
  auto& list = c->owner->components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      list.erase(it);
      break;
    }
  }
}

void Engine::DestroyNow(Object* object) {
  std::vector<Object*> own;
  // A destruction started by a callback would overwrite the shared list while the outer call is
  // walking it, so it uses its own.
  std::vector<Object*>& subtree = destroySubtreeBusy ? own : destroySubtree;
  const bool outermost = !destroySubtreeBusy;
  destroySubtreeBusy = true;
  subtree.clear();
  ForSubtree(object, [&](Object* o) { subtree.push_back(o); });
  // The whole subtree is marked before any callback, so a Destroy call on one of its objects does
  // nothing.
  for (Object* o : subtree) o->destroyQueued = true;
  for (Object* o : subtree) {
    o->activeInHierarchy = false;
    for (size_t i = 0; i < o->components.size(); ++i) {
      Component* c = o->components[i].get();
      Deactivate(c);
      StopRoutinesOf(c);
    }
  }
  // A separate pass: every component in the subtree has been disabled before the first OnDestroy,
  // and all the objects still exist while these callbacks run.
  for (Object* o : subtree) {
    for (size_t i = 0; i < o->components.size(); ++i) {
      Component* c = o->components[i].get();
      c->destroyQueued = true;
      if (c->awakened && !c->destroyed) {
        c->destroyed = true;
        c->OnDestroy();
      }
      c->destroyed = true;
      CancelCalls(c, "");
      for (auto& q : startQueue) if (q == c) q = nullptr;
      std::erase(componentDestroyQueue, c);  // it goes with its object
      for (auto* s : systems) s->ComponentRemoved(c);
    }
  }
  // With the ids gone, entries left in destroyQueue for these objects find nothing and are
  // skipped.
  for (Object* o : subtree) objectsById.erase(o->instanceId);
  auto& siblings = object->parent ? object->parent->children : roots;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == object) {
      siblings.erase(it);  // frees the object, its children and their components
      break;
    }
  }
  subtree.clear();
  if (outermost) destroySubtreeBusy = false;
}

void Engine::RegisterScene(std::string name, std::function<void(Engine&)> build) {
  // Registering a name again replaces its builder.
  sceneBuilders[std::move(name)] = std::move(build);
}

bool Engine::HasScene(std::string_view name) const { return sceneBuilders.find(name) != sceneBuilders.end(); }

bool Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    base::LogF(base::LogLevel::Error, "no scene is named %.*s", static_cast<int>(name.size()), name.data());
    return false;
  }
  // Only the request is kept, so the last of several in a frame wins.
  pendingScene = std::string(name);
  return true;
}

void Engine::UnloadScene() {
  for (auto* s : systems) s->SceneUnloading();
  // Goes backwards and checks the bound again, because callbacks may remove other roots on the
  // way.
  for (size_t i = roots.size(); i-- > 0;) {
    if (i < roots.size() && !roots[i]->surviveSceneLoad) DestroyNow(roots[i].get());
  }
  // Delayed destruction of objects that are gone is forgotten with them.
  std::erase_if(delayedDestroys, [this](const DelayedDestroy& d) { return d.objectId && !FindObjectById(d.objectId); });
}

void Engine::LoadSceneNow(std::string_view name) {
  auto it = sceneBuilders.find(name);
  if (it == sceneBuilders.end()) {
    base::LogF(base::LogLevel::Error, "no scene is named %.*s", static_cast<int>(name.size()), name.data());
    return;
  }
  UnloadScene();
  // Set after unloading, so callbacks of the old scene still read its name.
  activeScene = it->first;
  // Runs a copy, since registering this name again would replace the function during its own run.
  auto build = it->second;  // the builder may register scenes itself
  build(*this);
}

}  // namespace platform::engine
