// Keeping Bullet's objects in step with the scene: attaching colliders to bodies, applying body
// settings and placing whatever moved.

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform::physics {

using physics::BodyState;
using physics::ColliderState;
using physics::FromBt;
using physics::ToBt;

namespace {

// A box scaled flat to 0 on one axis still gets a thickness of 0.001.
constexpr float kMinimumHalfExtent = 0.0005f;
constexpr float kSleepLinear = 0.1f;           // below these speeds for 2 s a body falls asleep
constexpr float kSleepAngular = 0.1f;

engine::Vector3 Abs(engine::Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Positions may differ by less than 1e-6 units. The dot product is taken without its sign because
// q and -q are the same rotation.
bool SameTransform(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

void SetHalfExtents(btBoxShape& shape, engine::Vector3 half) {
  const btVector3 h(std::max(half.x, kMinimumHalfExtent), std::max(half.y, kMinimumHalfExtent),
                    std::max(half.z, kMinimumHalfExtent));
  // Thin boxes get a thinner margin, so that the margin never exceeds the box.
  shape.setSafeMargin(h);
  // Bullet stores the box without its margin and adds it back when colliding: a half extent of 0.5
  // with a margin of 0.04 is stored as 0.46. The margin must be read after setSafeMargin, which
  // may have lowered it.
  const btScalar m = shape.getMargin();
  shape.setImplicitShapeDimensions(h - btVector3(m, m, m));
}

// Scale is left out, as a Bullet transform holds only rotation and position; it goes into the half
// extents and the box centre instead.
btTransform BodyPlacement(const Rigidbody& rigidbody) {
  const engine::Object& o = rigidbody.GetObject();
  return btTransform(ToBt(o.Rotation()), ToBt(o.Position()));
}

btTransform ColliderPlacement(const Collider& collider) {
  engine::Vector3 center, half;
  engine::Quaternion rotation;
  collider.WorldBox(center, rotation, half);
  return btTransform(ToBt(rotation), ToBt(center));
}

}  // namespace

// The centre keeps the sign of the scale and the extents drop it. With center (1, 0, 0), a half
// extent of 0.5 and a scale of -2 on x, the box sits 2 units to the other side and has a half
// extent of 1.
void Collider::WorldBox(engine::Vector3& boxCenter, engine::Quaternion& rotation, engine::Vector3& halfExtents) const {
  const engine::Object& o = GetObject();
  const engine::Vector3 scale = o.LossyScale();
  rotation = o.Rotation();
  boxCenter = o.Position() + rotation * engine::Vector3::Scale(center, scale);
  halfExtents = engine::Vector3::Scale(LocalHalfExtents(), Abs(scale));
}

// ---- attaching ----

void PhysicsWorld::Flush() {
  // Colliders go first, because ResolveCollider adds them to their bodies and queues those bodies.
  // Each body is then rebuilt once with its parts together, however many colliders arrived. States
  // disabled while waiting only lose their pending mark.
  for (size_t i = 0; i < pendingColliders.size(); ++i) {
    ColliderState* state = pendingColliders[i];
    state->pending = false;
    if (state->enabled) ResolveCollider(*state);
  }
  pendingColliders.clear();
  for (size_t i = 0; i < pendingBodies.size(); ++i) {
    BodyState* body = pendingBodies[i];
    body->pending = false;
    if (body->enabled) RebuildBody(*body);
  }
  pendingBodies.clear();
}

// Ties a collider to the nearest enabled rigidbody on its object or an ancestor. A solid one
// becomes a part of that body's shape; a trigger gets a collision object of its own and rides
// along; without an owner it stands alone as a static object. A collider attached before must go
// through DetachCollider first, or it would be listed twice.
void PhysicsWorld::ResolveCollider(ColliderState& state) {
  Collider& collider = *state.collider;
  BodyState* owner = nullptr;
  for (engine::Object* o = &collider.GetObject(); o && !owner; o = o->Parent()) {
    for (size_t i = 0; i < o->ComponentCount() && !owner; ++i) {
      // A disabled rigidbody is passed over and the search goes on upwards, so the collider can
      // belong to an enabled one further up.
      auto* rigidbody = dynamic_cast<Rigidbody*>(o->ComponentAt(i));
      if (rigidbody && rigidbody->handle.state && rigidbody->handle.state->enabled) owner = rigidbody->handle.state;
    }
  }
  const int layer = collider.GetObject().Layer();
  state.layer = layer;
  state.trigger = collider.isTrigger;
  // Layer 5 gives the bit 32. A layer outside 0 to 31 gets no bits, so the mask tests refuse it,
  // and it must not reach the shift or the matrix index.
  state.filter.layerBits = (layer >= 0 && layer < 32) ? 1u << layer : 0u;
  state.filter.meetMask = (layer >= 0 && layer < 32) ? layerMatrix[static_cast<size_t>(layer)] : 0u;
  state.filter.trigger = collider.isTrigger;
  state.filter.dynamic = false;
  state.filter.owner = owner;
  state.body = owner;
  RefreshShape(state);
  state.version = collider.GetObject().TransformVersion();
  if (owner && !collider.isTrigger) {
    owner->parts.push_back(&state);
    // The pending mark keeps a body in the queue only once when several of its colliders are
    // resolved.
    if (!owner->pending) {
      owner->pending = true;
      pendingBodies.push_back(owner);
    }
    return;
  }
  if (owner) owner->riders.push_back(&state);
  AddStandalone(state);
}

void PhysicsWorld::DetachCollider(ColliderState& state) {
  if (state.inWorld) RemoveStandalone(state);
  BodyState* body = state.body;
  state.body = nullptr;
  state.filter.owner = nullptr;
  // childIndex is given out in RebuildBody, so a part whose body still waits for its rebuild is
  // found only by searching the list.
  const bool wasPart = state.childIndex >= 0 || (body && std::find(body->parts.begin(), body->parts.end(), &state) != body->parts.end());
  state.childIndex = -1;
  if (!body) return;
  std::erase(body->riders, &state);
  if (wasPart) {
    std::erase(body->parts, &state);
    // The compound must not keep pointing at this collider's shape, which may be freed next.
    if (body->enabled) RebuildBody(*body);
  }
}

// Puts the body together anew from its parts: no parts use the empty shape, one part lends its own
// shape, several go into the compound. The body leaves the world first, because Bullet's
// broadphase entry and contacts belong to the old shape.
void PhysicsWorld::RebuildBody(BodyState& b) {
  btDiscreteDynamicsWorld& world = bullet->world;
  if (b.inWorld) {
    world.removeRigidBody(&b.body);
    b.inWorld = false;
  }
  while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
  const btTransform placement = BodyPlacement(*b.rigidbody);
  const btTransform inverse = placement.inverse();
  b.filter.layerBits = 0;
  b.filter.meetMask = 0;
  b.single = b.parts.size() == 1;
  for (size_t i = 0; i < b.parts.size(); ++i) {
    ColliderState& part = *b.parts[i];
    part.childIndex = static_cast<int>(i);
    // The part's place as seen from the rigidbody's object; SyncColliders compares later
    // placements with it to tell a moved part from a moved body.
    part.local = inverse * ColliderPlacement(*part.collider);
    part.version = part.collider->GetObject().TransformVersion();
    if (!b.single) b.compound.addChildShape(part.local, &part.shape);
    // The body carries the bits of its parts together, as a coarse filter; which part really
    // counts is decided for each hit.
    b.filter.layerBits |= part.filter.layerBits;
    b.filter.meetMask |= part.filter.meetMask;
  }
  // With one part the Bullet body is centred on that box, not on the object. For an unrotated
  // object at height 5 with its box 1 higher, the body is at 6, and WriteBackBodies takes the
  // offset off again.
  b.offset = b.single ? b.parts[0]->local : btTransform::getIdentity();
  btCollisionShape* shape = &b.empty;
  if (b.single) shape = &b.parts[0]->shape;
  else if (!b.parts.empty()) shape = &b.compound;
  b.body.setCollisionShape(shape);
  b.body.setWorldTransform(placement * b.offset);
  b.body.setInterpolationWorldTransform(placement * b.offset);
  b.version = b.rigidbody->GetObject().TransformVersion();
  // Forced, since the inertia depends on the new shape even when no setting changed. It comes
  // before addRigidBody so that the body enters the world with its final mass and flags.
  ApplySettings(b, true);
  // Bullet's own group and mask let everything through; layers are kept in the filter instead.
  world.addRigidBody(&b.body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  if (b.kinematic) b.body.forceActivationState(DISABLE_DEACTIVATION);
  else b.body.forceActivationState(ACTIVE_TAG);
  b.body.setDeactivationTime(0);
}

void PhysicsWorld::AddStandalone(ColliderState& state) {
  // The old kind is cleared first, as a collider can come back with another owner or as a trigger.
  int flags = state.object.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |= state.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (state.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  state.object.setCollisionFlags(flags);
  // Placed before it is added, since Bullet computes the broadphase box on insertion.
  PlaceLone(state);
  bullet->world.addCollisionObject(&state.object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  // Static colliders sleep like Bullet's static bodies, so that only moved ones get new boxes; riders
  // stay awake to meet sleeping static colliders.
  state.object.forceActivationState(state.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  state.inWorld = true;
}

void PhysicsWorld::RemoveStandalone(ColliderState& state) {
  if (!state.inWorld) return;
  bullet->world.removeCollisionObject(&state.object);
  state.inWorld = false;
}

// Moves the object but not its broadphase box; for an object already in the world the caller has
// to update that.
void PhysicsWorld::PlaceLone(ColliderState& state) {
  const btTransform t = ColliderPlacement(*state.collider);
  state.object.setWorldTransform(t);
  state.object.setInterpolationWorldTransform(t);
}

// Returns whether the scaled size changed. The unscaled values are recorded in either case, so
// that SyncColliders does not find the same difference again: doubled extents under a halved scale
// give false.
bool PhysicsWorld::RefreshShape(ColliderState& state) {
  Collider& collider = *state.collider;
  const engine::Vector3 localHalf = collider.LocalHalfExtents();
  const engine::Vector3 half = engine::Vector3::Scale(localHalf, Abs(collider.GetObject().LossyScale()));
  state.localHalf = localHalf;
  state.center = collider.center;
  if (half == state.halfExtents) return false;
  state.halfExtents = half;
  SetHalfExtents(state.shape, half);
  return true;
}

void PhysicsWorld::RefilterAll() {
  needsRefilterAll = false;
  for (auto& c : colliders) {
    // Colliders still pending are left alone, because ResolveCollider will read the layer matrix
    // for them anyway.
    if (!c->enabled || c->pending) continue;
    DetachCollider(*c);
    c->pending = true;
    pendingColliders.push_back(c.get());
  }
}

// ---- settings of bodies ----

void PhysicsWorld::ApplyBodySettings(Rigidbody& rigidbody) {
  BodyState* state = rigidbody.handle.state;
  // A pending body is skipped, as its rebuild applies the settings with force.
  if (state && state->enabled && !state->pending) ApplySettings(*state, false);
}

// Copies the rigidbody's fields to Bullet when they differ from the values applied last. That
// comparison lets SyncBodies call it on each pass at little cost; force is for a changed shape,
// where the fields are the same but the inertia is not.
void PhysicsWorld::ApplySettings(BodyState& b, bool force) {
  const Rigidbody& r = *b.rigidbody;
  // Scene data or scripts may have written anything into the fields.
  const float mass = std::isfinite(r.mass) && r.mass > 1e-4f ? r.mass : 1e-4f;
  const bool kinematicChanged = b.kinematic != r.isKinematic;
  if (!force && !kinematicChanged && b.useGravity == r.useGravity && b.mass == mass && b.drag == r.drag &&
      b.angularDrag == r.angularDrag && b.constraints == r.constraints) {
    return;
  }
  btRigidBody& body = b.body;
  b.kinematic = r.isKinematic;
  b.useGravity = r.useGravity;
  b.mass = mass;
  b.drag = r.drag;
  b.angularDrag = r.angularDrag;
  b.constraints = r.constraints;
  b.filter.dynamic = !b.kinematic;

  const bool reinsert = kinematicChanged && b.inWorld;
  if (reinsert) bullet->world.removeRigidBody(&body);  // pairs are filtered again when it comes back
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    // Without parts there is no shape to compute from, so the body turns like a solid cube of side
    // 1, whose inertia is mass / 6.
    if (b.single) b.parts[0]->shape.calculateLocalInertia(mass, inertia);
    else if (!b.parts.empty()) b.compound.calculateLocalInertia(mass, inertia);
    else inertia = btVector3(mass, mass, mass) * (1.0f / 6.0f);
    body.setMassProps(mass, inertia);
  }
  // Must follow setMassProps, which marks a body of mass 0 as static; writing the flags afterwards
  // leaves a kinematic body kinematic only.
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  int bodyFlags = body.getFlags();
  if (b.useGravity) {
    body.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity));
  } else {
    // The flag matters when the body is added to the world, where Bullet would otherwise give it
    // the world's gravity.
    body.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // Drag is a loss per second; Bullet's damping is the fraction lost per second.
  auto damping = [](float drag) { return std::isfinite(drag) && drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; };
  // A drag of 1 gives 1 - exp(-1), about 0.63, so some 37 percent of the speed is left after a
  // second. Negative or non-finite drag gives no damping.
  body.setDamping(damping(b.drag), damping(b.angularDrag));
  const int c = b.constraints;
  // A frozen axis gets the factor 0: freezing x alone gives (0, 1, 1).
  body.setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1, (c & kFreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1, (c & kFreezeRotationZ) ? 0 : 1));
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  if (reinsert) {
    bullet->world.addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // Adding the body made Bullet set its own world gravity on it, so the value is put back.
    if (b.useGravity && !b.kinematic) body.setGravity(ToBt(gravity));
    body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
}

// ---- placing what moved ----

void PhysicsWorld::SyncBodies() {
  for (auto& owned : bodies) {
    BodyState& b = *owned;
    if (!b.enabled || !b.inWorld) continue;
    ApplySettings(b, false);
    const engine::Object& o = b.rigidbody->GetObject();
    // WriteBackBodies records the version after its own writes, so a difference here means that
    // something other than the simulation moved the object.
    if (o.TransformVersion() != b.version) {
      const btTransform t = BodyPlacement(*b.rigidbody) * b.offset;
      b.body.setWorldTransform(t);
      b.body.setInterpolationWorldTransform(t);
      if (!b.kinematic) b.body.activate(true);
      bullet->world.updateSingleAabb(&b.body);
      b.version = o.TransformVersion();
      // WakeBodiesOnMovedGround reads this to wake sleepers touching the body.
      b.movedAtStep = stepCount;
    }
    b.velocityBeforeStep = b.kinematic ? engine::Vector3{} : FromBt(b.body.getLinearVelocity());
  }
}

void PhysicsWorld::SyncColliders() {
  btDiscreteDynamicsWorld& world = bullet->world;
  for (auto& owned : colliders) {
    ColliderState& s = *owned;
    if (!s.enabled || s.pending) continue;
    Collider& collider = *s.collider;
    const engine::Object& o = collider.GetObject();
    // A new layer or trigger setting changes the filter and perhaps the kind of object, so the
    // collider is detached and queued; the Flush at the end attaches it again within this call.
    if (o.Layer() != s.layer || collider.isTrigger != s.trigger) {
      DetachCollider(s);
      s.pending = true;
      pendingColliders.push_back(&s);
      continue;
    }
    if (o.TransformVersion() == s.version && collider.center == s.center && collider.LocalHalfExtents() == s.localHalf) continue;
    s.version = o.TransformVersion();
    const bool reshaped = RefreshShape(s);
    if (s.childIndex >= 0 && s.body) {
      BodyState& b = *s.body;
      const btTransform local = BodyPlacement(*b.rigidbody).inverse() * ColliderPlacement(collider);
      // The object's version also changes when the whole body is moved; the part then keeps its
      // place in the body and nothing is left to do.
      if (!reshaped && SameTransform(local, s.local)) continue;
      s.local = local;
      if (b.single) {
        // The body is centred on its one part: move the body, keep its motion.
        b.offset = local;
        const btTransform t = BodyPlacement(*b.rigidbody) * b.offset;
        b.body.setWorldTransform(t);
        b.body.setInterpolationWorldTransform(t);
      } else {
        // The false puts off the compound's bounds, which are computed once per body below.
        b.compound.updateChildTransform(s.childIndex, local, false);
      }
      b.partsMoved = true;
      if (reshaped) b.inertiaStale = true;
    } else {
      PlaceLone(s);
      // Updated by hand, because static objects are put to sleep and Bullet skips their boxes
      // during a step.
      if (s.inWorld) world.updateSingleAabb(&s.object);
    }
    s.movedAtStep = stepCount;
  }
  for (auto& owned : bodies) {
    BodyState& b = *owned;
    if (!b.partsMoved) continue;
    b.partsMoved = false;
    // Comes before ApplySettings, as Bullet derives a compound's inertia from these bounds.
    if (!b.single) b.compound.recalculateLocalAabb();
    if (b.inertiaStale) {
      b.inertiaStale = false;
      ApplySettings(b, true);
    }
    if (b.inWorld) world.updateSingleAabb(&b.body);
    b.movedAtStep = stepCount;
  }
  if (!pendingColliders.empty() || !pendingBodies.empty()) Flush();
}

}  // namespace platform::physics
