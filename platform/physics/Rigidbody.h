#pragma once
// A simulated body: dynamic (gravity, velocity, contacts push it) or kinematic (moved only through
// its object's transform). It gathers the solid colliders on its object and its descendants into
// one body; their trigger volumes ride along with it. Game code may also set the object's position
// directly: the body is placed there before the next physics step and keeps its velocity.
//
// Changes made through the setters apply at once; velocity changes wake a sleeping body.

#include "platform/engine/Behaviour.h"

namespace platform::physics {

struct BodyState;

enum class ForceMode {
  Force,           // a force in newtons over the next step
  Acceleration,    // an acceleration over the next step, whatever the mass
  Impulse,         // an instantaneous change of momentum
  VelocityChange,  // an instantaneous change of velocity, whatever the mass
};

// Axes the simulation may not move or turn the body along (world axes).
enum RigidbodyConstraints : int {
  kConstraintsNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public engine::Behaviour<Rigidbody> {
 public:
  static constexpr const char* kClassName = "Rigidbody";
  static void Register(engine::ClassBuilder<Rigidbody>& b);

  float Mass() const { return mass; }
  void SetMass(float value);                    // kept above a small minimum
  bool IsKinematic() const { return isKinematic; }
  void SetIsKinematic(bool value);              // switching to kinematic stops the body
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  float Drag() const { return drag; }
  void SetDrag(float value);                    // linear damping per second, >= 0
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  int Constraints() const { return constraints; }
  void SetConstraints(int value);               // RigidbodyConstraints flags
  bool FreezeRotation() const { return (constraints & kFreezeRotation) == kFreezeRotation; }
  void SetFreezeRotation(bool value);
  bool Interpolate() const { return interpolate; }
  void SetInterpolate(bool value) { interpolate = value; }  // kept for the game; rendering reads it

  engine::Vector3 Velocity() const;
  void SetVelocity(engine::Vector3 value);              // ignored while kinematic
  engine::Vector3 AngularVelocity() const;              // radians per second
  void SetAngularVelocity(engine::Vector3 value);
  void AddForce(engine::Vector3 force, ForceMode mode = ForceMode::Force);

  void Sleep();                                 // stops the body until something wakes it
  bool IsSleeping() const;
  void WakeUp();

 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void Reapply();  // hands changed settings to the world at once

  struct StateHandle {
    physics::BodyState* state = nullptr;
    StateHandle() = default;
    StateHandle(const StateHandle&) {}
    StateHandle& operator=(const StateHandle&) = delete;
  };

  float mass = 1;                 // kilograms
  bool isKinematic = false;       // moved only by its transform
  bool useGravity = true;
  float drag = 0;                 // linear damping per second
  float angularDrag = 0.05f;      // angular damping per second
  int constraints = kConstraintsNone;
  bool interpolate = false;       // no effect on the simulation
  engine::Vector3 velocity;               // kept while the body is out of the world
  engine::Vector3 angularVelocity;        // kept while the body is out of the world
  StateHandle handle;             // the world's bookkeeping; a copy starts without one
};

}  // namespace platform::physics
