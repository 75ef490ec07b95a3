/*
 * Keeps a rigidbody's settings and passes them, with its velocities and forces, to the Bullet body
 * behind handle.state. The setters store a cleaned value and then have PhysicsWorld apply it.
 * While the body is enabled, its velocity is read from Bullet; otherwise the component's own
 * fields answer. Velocity and force calls are ignored for kinematic bodies and for vectors that
 * are not finite. Enabling, disabling and destroying are handed on to PhysicsWorld.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace platform::physics {

using physics::FromBt;
using physics::ToBt;

namespace {
constexpr float kMinimumMass = 1e-4f;

bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Settings that are not numbers (or not finite) fall back to the nearest sane value.
float AtLeast(float value, float minimum) { return std::isfinite(value) && value > minimum ? value : minimum; }
}  // namespace

// The fields are bound directly, so writing one by name goes past the setters and their limits.
// PhysicsWorld notices the difference at its next sync and limits the mass and drag there.
void Rigidbody::Register(engine::ClassBuilder<Rigidbody>& b) {
  b.Field("mass", &Rigidbody::mass);
  b.Field("isKinematic", &Rigidbody::isKinematic);
  b.Field("useGravity", &Rigidbody::useGravity);
  b.Field("drag", &Rigidbody::drag);
  b.Field("angularDrag", &Rigidbody::angularDrag);
  b.Field("constraints", &Rigidbody::constraints);
  b.Field("interpolate", &Rigidbody::interpolate);
  b.Method("Sleep", &Rigidbody::Sleep);
  b.Method("WakeUp", &Rigidbody::WakeUp);
}

// Zero, negative, NaN and infinite values all become 0.0001, so that dividing by the mass stays
// possible.
void Rigidbody::SetMass(float value) {
  mass = AtLeast(value, kMinimumMass);
  Reapply();
}

void Rigidbody::SetIsKinematic(bool value) {
  isKinematic = value;
  Reapply();
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity = value;
  Reapply();
}

void Rigidbody::SetDrag(float value) {
  drag = AtLeast(value, 0.0f);
  Reapply();
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag = AtLeast(value, 0.0f);
  Reapply();
}

void Rigidbody::SetConstraints(int value) {
  // Bits outside the known constraints are dropped.
  constraints = value & kFreezeAll;
  Reapply();
}

void Rigidbody::Reapply() {
  // Without a state the value just waits in the field and is applied when the body is built.
  if (handle.state) GetObject().GetEngine().GetSystem<PhysicsWorld>().ApplyBodySettings(*this);
}

void Rigidbody::SetFreezeRotation(bool value) {
  // Only the rotation bits change; frozen position axes stay frozen.
  SetConstraints(value ? (constraints | kFreezeRotation) : (constraints & ~kFreezeRotation));
}

engine::Vector3 Rigidbody::Velocity() const {
  const physics::BodyState* s = handle.state;
  return s && s->enabled ? FromBt(s->body.getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(engine::Vector3 value) {
  if (isKinematic || !Finite(value)) return;
  velocity = value;
  physics::BodyState* s = handle.state;
  if (!s || !s->enabled) return;
  s->body.setLinearVelocity(ToBt(value));
  // A zero velocity leaves a sleeping body asleep.
  if (value.SqrMagnitude() > 0) s->body.activate(true);
}

engine::Vector3 Rigidbody::AngularVelocity() const {
  const physics::BodyState* s = handle.state;
  return s && s->enabled ? FromBt(s->body.getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(engine::Vector3 value) {
  if (isKinematic || !Finite(value)) return;
  angularVelocity = value;
  physics::BodyState* s = handle.state;
  if (!s || !s->enabled) return;
  s->body.setAngularVelocity(ToBt(value));
  if (value.SqrMagnitude() > 0) s->body.activate(true);
}

// Force and Acceleration act over the next step, Impulse and VelocityChange at once. For a mass of
// 2, an impulse of 10 adds a velocity of 5, while a force of 10 accelerates by 5 per second.
void Rigidbody::AddForce(engine::Vector3 force, ForceMode mode) {
  if (isKinematic || !Finite(force)) return;
  physics::BodyState* s = handle.state;
  const float m = AtLeast(mass, kMinimumMass);
  if (!s || !s->enabled) {
    // Out of the world only instant changes are kept; forces over a step need the step.
    if (mode == ForceMode::VelocityChange) velocity += force;
    else if (mode == ForceMode::Impulse) velocity += force / m;
    return;
  }
  btRigidBody& body = s->body;
  // applyCentralForce respects frozen axes by itself; setLinearVelocity does not, so the instant
  // modes multiply by the factor.
  const btVector3 linearFactor = body.getLinearFactor();
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
    // Multiplied by the mass because Bullet divides by it again.
    case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * m)); break;
    case ForceMode::Impulse: body.setLinearVelocity(body.getLinearVelocity() + ToBt(force / m) * linearFactor); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * linearFactor); break;
  }
  body.activate(true);
}

void Rigidbody::Sleep() {
  physics::BodyState* s = handle.state;
  if (!s || !s->enabled || isKinematic) return;
  // Speeds are cleared so that the body does not resume its old motion when it wakes.
  s->body.setLinearVelocity(btVector3(0, 0, 0));
  s->body.setAngularVelocity(btVector3(0, 0, 0));
  s->body.forceActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
  const physics::BodyState* s = handle.state;
  return s && s->enabled && !isKinematic && s->body.getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  physics::BodyState* s = handle.state;
  if (!s || !s->enabled || isKinematic) return;
  s->body.forceActivationState(ACTIVE_TAG);
  // The time spent slow starts again from 0; otherwise the body could fall asleep again at once.
  s->body.setDeactivationTime(0);
}

void Rigidbody::OnEnable() { GetObject().GetEngine().GetSystem<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (handle.state) GetObject().GetEngine().GetSystem<PhysicsWorld>().RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
  if (handle.state) GetObject().GetEngine().GetSystem<PhysicsWorld>().ForgetBody(*this);
}

}  // namespace platform::physics
