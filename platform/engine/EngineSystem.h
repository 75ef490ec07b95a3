#pragma once
// A part of the engine that takes its turn in the frame loop (physics, animation, audio, UI).
// Systems run in the order they were added; each hook has an empty default.

namespace platform::engine {

class Component;
class Object;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}            // after input, before any physics step
  virtual void BeforeFixedStep() {}       // after FixedUpdate, before the physics step itself
  virtual void FixedStep() {}             // the physics step and its contact reports
  virtual void AfterUpdate() {}           // after Update, delayed calls and routines (animation)
  virtual void EndFrame() {}              // after LateUpdate, before destruction at the end of the frame
  virtual void ComponentRemoved(Component*) {}  // a component is going away: drop every pointer to it
  virtual void SceneUnloading() {}        // the scene's objects are about to be destroyed
};

}  // namespace platform::engine
