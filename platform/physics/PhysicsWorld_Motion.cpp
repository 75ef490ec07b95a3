// Bodies in motion: waking those whose ground moved, sweeping fast ones to the first surface on their
// way, and writing the simulation's results back to the objects.

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace platform::physics {

using physics::BodyState;
using physics::ColliderState;
using physics::FromBt;

namespace {

constexpr float kSweepMinimumMotion = 0.05f;   // slower bodies are left to the contact solver
constexpr float kSweepBackOff = 0.002f;        // a swept body stops this far before the surface

// The nearest solid surface along a body part's motion, for the swept check.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const btCollisionObject* self, const ColliderState& part, btVector3 direction)
      : me(self), mover(part), motion(direction) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == me || !other->hasContactResponse()) return false;
    const physics::FilterInfo* info = physics::FilterOf(other);
    if (!info || info->trigger) return false;
    return (mover.filter.meetMask & info->layerBits) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const btCollisionObject* other = result.m_hitCollisionObject;
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderState* target = physics::ColliderOf(other, child);
    if (!target || target->trigger || (mover.filter.meetMask & target->filter.layerBits) == 0) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                : other->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Surfaces touched already are the contact solver's; so are surfaces the body moves away from.
    if (result.m_hitFraction * motion.length() < 1e-4f) return m_closestHitFraction;
    if (normal.dot(motion.normalized()) > -0.05f) return m_closestHitFraction;
    if (result.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = result.m_hitFraction;
      hitNormal = normal;
    }
    return m_closestHitFraction;
  }

  const btCollisionObject* me;
  const ColliderState& mover;
  btVector3 motion;
  btVector3 hitNormal{0, 1, 0};
};

}  // namespace

void PhysicsWorld::WakeBodiesOnMovedGround() {
  // Bullet wakes a sleeping body when another body bumps it, not when the ground under it moves.
  auto moved = [this](const ColliderState* s) {
    return s->movedAtStep == stepCount || (s->body && s->body->movedAtStep == stepCount);
  };
  for (const auto& pair : previousPairs) {
    for (int side = 0; side < 2; ++side) {
      const ColliderState* self = side == 0 ? pair.first : pair.second;
      const ColliderState* other = side == 0 ? pair.second : pair.first;
      BodyState* body = self->body;
      if (!body || body->kinematic || body->body.isActive()) continue;
      if (moved(other)) body->body.activate(true);
    }
  }
}

// ---- fast bodies ----

void PhysicsWorld::SweepFastBodies() {
  const float dt = engine.GetTime().fixedDeltaTime;
  for (auto& owned : bodies) {
    BodyState& b = *owned;
    if (!b.enabled || !b.inWorld || b.kinematic || b.parts.empty() || !b.body.isActive()) continue;
    btRigidBody& body = b.body;
    btVector3 velocity = body.getLinearVelocity() + (body.getGravity() + body.getTotalForce() * body.getInvMass()) * dt;
    btVector3 motion = velocity * dt * body.getLinearFactor();
    if (motion.length() < kSweepMinimumMotion) continue;
    const btTransform start = body.getWorldTransform();
    btScalar nearest = 1;
    btVector3 normal(0, 1, 0);
    for (ColliderState* part : b.parts) {
      const btTransform from = b.single ? start : start * part->local;
      btTransform to = from;
      to.setOrigin(from.getOrigin() + motion);
      SweepCallback sweep(&body, *part, motion);
      sweep.m_closestHitFraction = nearest;
      bullet->world.convexSweepTest(&part->shape, from, to, sweep, 0);
      if (sweep.m_closestHitFraction < nearest) {
        nearest = sweep.m_closestHitFraction;
        normal = sweep.hitNormal;
      }
    }
    if (nearest >= 1) continue;
    // Stop at the surface and take out the speed into it, as the landing itself would; the contact
    // solver holds the body there from the next step on.
    const btScalar travel = std::max<btScalar>(0, nearest - kSweepBackOff / motion.length());
    btTransform placed = start;
    placed.setOrigin(start.getOrigin() + motion * travel);
    body.setWorldTransform(placed);
    body.setInterpolationWorldTransform(placed);
    btVector3 v = body.getLinearVelocity();
    const btScalar into = v.dot(normal);
    if (into < 0) body.setLinearVelocity(v - normal * into);
    bullet->world.updateSingleAabb(&body);
  }
}

// ---- results ----

void PhysicsWorld::WriteBackBodies() {
  for (auto& owned : bodies) {
    BodyState& b = *owned;
    if (!b.enabled || !b.inWorld || b.kinematic || !b.body.isActive()) continue;
    engine::Object& o = b.rigidbody->GetObject();
    const btTransform t = b.body.getWorldTransform() * b.offset.inverse();
    if ((b.constraints & kFreezeRotation) == kFreezeRotation) o.SetPosition(FromBt(t.getOrigin()));
    else o.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    b.version = o.TransformVersion();
    // Parts moved with the body; their place within it did not change.
    for (ColliderState* part : b.parts) part->version = part->collider->GetObject().TransformVersion();
    bullet->world.updateSingleAabb(&b.body);
  }
}

}  // namespace platform::physics
