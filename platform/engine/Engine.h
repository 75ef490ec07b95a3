#pragma once
// The engine: the scene's objects, the frame loop, clocks, delayed calls, routines, scenes by name,
// input and the systems that take their turn in each frame. One engine is current at a time; game code
// reaches it through Engine::Current() and the static helpers (Time, Input::Current()).
//
// One frame (Frame):
//   1. input events applied; systems' BeginFrame; pending Start calls
//   2. physics steps for the game time that passed (at most maxStepsPerFrame):
//        pending Start calls, FixedUpdate, systems' BeforeFixedStep and FixedStep (contacts)
//   3. pending Start calls, Update
//   4. delayed calls that are due, then routines whose wait is over
//   5. systems' AfterUpdate (animation), LateUpdate, systems' EndFrame
//   6. end of frame: objects and components destroyed this frame go (OnDisable, OnDestroy), then a
//      requested scene load replaces the scene.

#include "platform/engine/Component.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::engine {

struct MethodInfo;

class Engine {
 public:
  Engine();                      // becomes the current engine
  ~Engine();                     // destroys every object; the previous engine becomes current again
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  // Objects
  Object* CreateObject(std::string name, Object* parent = nullptr);
  Object* Instantiate(const Object& original, Object* parent = nullptr);
  Object* Instantiate(const Object& original, Vector3 position, Quaternion rotation, Object* parent = nullptr);
  // Destruction always waits for the end of the current (or, between frames, the next) frame, so code
  // may destroy children while it walks them. FinishFrame ends it at once for tools and tests.
  void Destroy(Object* object, float delaySeconds = 0);
  void Destroy(Component* component, float delaySeconds = 0);
  // Hides the object after the delay, at the end of the frame in which a delayed destruction would
  // come: a pooled object that stands for a short-lived copy goes the way the copy would.
  void HideLater(Object* object, float delaySeconds);
  void FinishFrame() { EndOfFrame(); }
  void DestroyImmediate(Object* object);                       // for tools and scene building, never in play
  void DontDestroyOnLoad(Object* object);                      // a root survives scene loads
  Object* FindObject(std::string_view name) const;             // active objects, depth-first from the roots
  Object* FindObjectById(int instanceId) const;                // nullptr once destroyed
  size_t RootCount() const { return roots.size(); }
  Object* Root(size_t index) const { return roots[index].get(); }
  template <class T> T* FindComponentOfType(bool includeInactive = false) const;
  Component* FindComponentByClass(std::string_view className, bool preferActive = true) const;
  void ForEachObject(const std::function<void(Object&)>& visit) const;  // every object, depth-first

  // Scenes
  void RegisterScene(std::string name, std::function<void(Engine&)> build);
  bool HasScene(std::string_view name) const;
  bool LoadScene(std::string_view name);           // at the end of this (or the next) frame; false for an unknown name
  void LoadSceneNow(std::string_view name);        // outside a frame (start-up, tests)
  const std::string& ActiveSceneName() const { return activeScene; }

  // The frame loop
  void Frame(double unscaledDeltaSeconds);
  TimeState& GetTime() { return time; }
  const TimeState& GetTime() const { return time; }
  Input& GetInput() { return input; }
  Random& GetRandom() { return Random::Global(); }
  int maxStepsPerFrame = 8;                          // catch-up cap for physics steps in one frame
  void AddSystem(EngineSystem* system);              // not owned; must outlive its registration
  void RemoveSystem(EngineSystem* system);
  // The engine's own instance of a system class (physics, animation, audio, UI), made and added on
  // first use and destroyed with the engine, after the scene's objects.
  template <class S> S& GetSystem();
  template <class S> S* FindSystem() const;
  bool InFrame() const { return inFrame; }

  // Delayed calls and routines (components use their own helpers)
  void ScheduleCall(Component* owner, const MethodInfo* method, double delay, double repeat, Value argument);
  void CancelCalls(const Component* owner, std::string_view methodName);  // "" cancels all of the owner's
  bool HasCall(const Component* owner, std::string_view methodName) const;
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const Component* owner, RoutineId id);
  void StopRoutinesOf(const Component* owner);
  size_t PendingCallCount() const;
  size_t RoutineCount() const;

  // Component bookkeeping (used by Object and Component)
  void ComponentAdded(Component* component);
  void ComponentEnabledChanged(Component* component);
  void ObjectActiveChanged(Object* object);

 private:
  friend class Object;
  struct DelayedCall {
    Component* owner = nullptr;
    const MethodInfo* method = nullptr;
    double due = 0;
    double repeat = 0;     // > 0: repeats every `repeat` seconds
    Value argument;
    bool cancelled = false;
  };
  struct RoutineSlot {
    Component* owner = nullptr;
    Routine::Handle handle;
    RoutineId id = 0;
  };
  struct DelayedDestroy {
    int objectId = 0;                 // the object, or the owner of the component
    Component* component = nullptr;   // nullptr: the object itself
    double due = 0;
    bool hideOnly = false;            // HideLater: the object is hidden, not destroyed
  };

  void RefreshHierarchyActive(Object* object, bool parentActive);
  void Activate(Component* c);
  void Deactivate(Component* c);
  void Register(Component* c);
  void Unregister(Component* c);
  void RunPendingStarts();
  void RunFixedStep();
  void RunDelayedCalls();
  void RunRoutines();
  bool ResumeRoutine(Routine::Handle handle);  // false when the routine finished or was stopped
  void SweepRoutines();                        // frees stopped routines that are not running
  static bool OwnsComponent(const Object* o, const Component* c);
  void EndOfFrame();
  void DestroyNow(Object* object);
  void DestroyComponentNow(Component* component);
  void ForgetObject(Object* object);
  void FinishDestroyedComponents(Object* object);
  Object* CloneHierarchy(const Object& original, std::unordered_map<const Object*, Object*>& objects,
                         std::unordered_map<const Component*, Component*>& components);
  void UnloadScene();
  template <class F> void RunList(std::vector<Component*>& list, F call);
  void CompactLists();

  Engine* previous = nullptr;
  TimeState time;
  Input input;
  std::vector<std::unique_ptr<Object>> roots;
  std::unordered_map<int, Object*> objectsById;
  int nextInstanceId = 1;
  std::vector<EngineSystem*> systems;
  std::vector<std::pair<const void*, std::unique_ptr<EngineSystem>>> ownedSystems;  // keyed by a per-class tag

  std::vector<Component*> updateList, lateUpdateList, fixedUpdateList;
  bool listsHaveHoles = false;
  std::vector<Component*> startQueue;
  std::vector<Component*> startWork;    // swapped with startQueue while starts run
  std::vector<DelayedCall> calls;
  std::vector<RoutineSlot> routines;
  RoutineId nextRoutineId = 1;
  std::vector<int> destroyQueue;          // ids of objects destroyed this frame
  Routine::Handle runningRoutine;
  std::vector<Component*> componentDestroyQueue;
  std::vector<DelayedDestroy> delayedDestroys;
  std::vector<Object*> destroySubtree;    // DestroyNow's list, kept so that a destruction in play allocates nothing
  bool destroySubtreeBusy = false;        // a destruction inside a destruction uses a list of its own
  bool inFrame = false;
  double accumulator = 0;

  std::map<std::string, std::function<void(Engine&)>, std::less<>> sceneBuilders;
  std::string activeScene;
  std::string pendingScene;
};

namespace detail {
template <class S>
const void* SystemTag() {
  static const char tag = 0;
  return &tag;
}
}  // namespace detail

template <class S>
S* Engine::FindSystem() const {
  for (const auto& [tag, system] : ownedSystems) {
    if (tag == detail::SystemTag<S>()) return static_cast<S*>(system.get());
  }
  return nullptr;
}

template <class S>
S& Engine::GetSystem() {
  if (S* found = FindSystem<S>()) return *found;
  auto made = std::make_unique<S>(*this);
  S* raw = made.get();
  ownedSystems.emplace_back(detail::SystemTag<S>(), std::move(made));
  AddSystem(raw);
  return *raw;
}

template <class T>
T* Engine::FindComponentOfType(bool includeInactive) const {
  for (const auto& root : roots) {
    if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

}  // namespace platform::engine
