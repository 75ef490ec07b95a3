/*
 * Owns the lifetime of colliders, bodies and the Bullet world, and runs the order of one physics
 * step. Adding or removing a component changes little in Bullet at once: states are marked and
 * queued, and the next sync attaches them. The user pointer and user index put on each Bullet
 * object lead back from Bullet to these states, and the pair filter and contact tracking rely on
 * them. States stay owned by the world until their component is forgotten, so switching one off
 * and on again keeps its serial and its place in the report order.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMemoryPool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>

namespace platform::physics {
namespace {

// Parts of one body on layers that do not meet each other must not touch, although Bullet sees the
// body as one object.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* sa = static_cast<const ColliderState*>(a->getUserPointer());
  const auto* sb = static_cast<const ColliderState*>(b->getUserPointer());
  // A shape without a user pointer was not made by MakeColliderState, so there are no layers to
  // compare and the pair is let through.
  if (!sa || !sb) return true;
  return (sa->filter.meetMask & sb->filter.layerBits) != 0;
}

}  // namespace

BulletWorld::BulletWorld() {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setForceUpdateAllAabbs(false);  // objects that did not move keep their boxes
  // The broadphase then looks for new overlaps in one pass at the step instead of at each
  // insertion or move.
  broadphase.m_deferedcollide = true;
  // This is a Bullet global shared by all worlds in the process; the callback reads nothing but
  // the two shapes, so it needs no world of its own.
  gCompoundChildShapePairCallback = ChildShapesMeet;
}

// Walks the array from its end, so that removals, which shrink it, leave the indices still to be
// visited valid.
BulletWorld::~BulletWorld() {
  // Anything still in the world belongs to states that are freed separately.
  for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
    btCollisionObject* object = world.getCollisionObjectArray()[i];
    if (btRigidBody* body = btRigidBody::upcast(object)) world.removeRigidBody(body);
    else world.removeCollisionObject(object);
  }
}

// Bullet asks this when it is about to cache an overlapping pair, so a refused pair never reaches
// the narrow phase. Pairs already cached are not asked about again, and a changed mask does not
// reach them by itself.
bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const FilterInfo* a = FilterOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  const FilterInfo* b = FilterOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  if (!a || !b) return false;  // the temporary sphere of an overlap query never pairs
  return ShouldMeet(*a, *b);
}

// The user index says which type the user pointer has, so the two must be set together. An object
// without one of our tags falls to the default and yields nullptr.
const FilterInfo* FilterOf(const btCollisionObject* object) {
  if (!object) return nullptr;
  switch (object->getUserIndex()) {
    case kLoneCollider: return &static_cast<const ColliderState*>(object->getUserPointer())->filter;
    case kWholeBody: return &static_cast<const BodyState*>(object->getUserPointer())->filter;
    default: return nullptr;
  }
}

bool ShouldMeet(const FilterInfo& a, const FilterInfo& b) {
  if (a.owner && a.owner == b.owner) return false;    // one body's parts and riders
  if (!a.owner && !b.owner) return false;             // static colliders never meet each other
  // One direction is enough as long as the masks are symmetric, which SetLayerCollision preserves
  // by writing both rows.
  if ((a.meetMask & b.layerBits) == 0) return false;
  // Two solids need a dynamic side: a kinematic body against a static box is refused here, but
  // passes once either of them is a trigger.
  if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;  // kinematic against static
  return true;
}

ColliderState* ColliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kLoneCollider) return static_cast<ColliderState*>(object->getUserPointer());
  if (object->getUserIndex() != kWholeBody) return nullptr;
  auto* body = static_cast<BodyState*>(object->getUserPointer());
  // Bullet gives -1 when the shape has no children, as for a body that uses its single part's box
  // directly; that part is entry 0. A body with no parts still ends in nullptr through the size
  // check.
  if (childIndex < 0) childIndex = 0;
  if (childIndex >= static_cast<int>(body->parts.size())) return nullptr;
  return body->parts[static_cast<size_t>(childIndex)];
}

using physics::BodyState;
using physics::ColliderState;

PhysicsWorld::PhysicsWorld(engine::Engine& owner) : engine(owner) {
  // Must come before the first Bullet allocation, so that blocks are taken and given back through
  // the same allocator.
  physics::BulletMemoryPool::Install();
  bullet = std::make_unique<physics::BulletWorld>();
  bullet->world.setGravity(physics::ToBt(gravity));
  layerMatrix.fill(0xffffffffu);
  colliders.reserve(512);
  bodies.reserve(16);
  pendingColliders.reserve(512);
  pendingBodies.reserve(16);
  previousPairs.reserve(256);
  currentPairs.reserve(256);
  events.reserve(128);
  eventPoints.reserve(512);
  scratch.contacts.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
  // Objects are gone by now; whatever is left must not point back at this world.
  for (auto* list : {&colliders, &preparedColliders}) {
    for (auto& c : *list) {
      if (c->collider) c->collider->handle.state = nullptr;
    }
  }
  for (auto& b : bodies) {
    if (b->rigidbody) b->rigidbody->handle.state = nullptr;
  }
  // Members die in reverse order, which would free the collider and body states while the Bullet
  // world still lists their objects. Resetting it here takes the objects out first.
  bullet.reset();
}

std::uint64_t PhysicsWorld::BulletAllocationCount() { return physics::BulletMemoryPool::Requests(); }

std::uint64_t PhysicsWorld::BulletHeapAllocationCount() { return physics::BulletMemoryPool::HeapAllocations(); }

void PhysicsWorld::SetGravity(engine::Vector3 value) {
  gravity = value;
  bullet->world.setGravity(physics::ToBt(value));
  // Bullet passes the new value only to awake bodies; sleeping ones would wake up with the old one.
  for (auto& b : bodies) {
    if (b->enabled && b->useGravity && !b->kinematic) b->body.setGravity(physics::ToBt(value));
  }
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return;
  // For layers 3 and 5 this gives bits 0x8 and 0x20: row 3 changes bit 5 and row 5 changes bit 3,
  // which keeps the matrix symmetric. The range check above also keeps the shifts below 32.
  const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (collide) {
    layerMatrix[static_cast<size_t>(layerA)] |= bitB;
    layerMatrix[static_cast<size_t>(layerB)] |= bitA;
  } else {
    layerMatrix[static_cast<size_t>(layerA)] &= ~bitB;
    layerMatrix[static_cast<size_t>(layerB)] &= ~bitA;
  }
  // Colliders hold their own copy of the masks, so the change takes effect at the next sync;
  // several calls before it cost one refilter.
  needsRefilterAll = true;
}

bool PhysicsWorld::LayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
  return (layerMatrix[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

// CollectPairs swaps its result into previousPairs, so between steps that list holds the touching
// pairs, less those of colliders removed since.
std::size_t PhysicsWorld::ContactPairCount() const { return previousPairs.size(); }

// AddCollider sets no body link itself, so a new collider yields nullptr here until a sync has
// attached it.
Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
  const ColliderState* state = collider.handle.state;
  return state && state->enabled && state->body ? state->body->rigidbody : nullptr;
}

// ---- colliders and bodies coming and going ----

namespace {
// The shape and object keep pointers to the state and Bullet keeps pointers to them, so a state
// stays at one heap address; only its unique_ptr moves between lists. Its serial remains 0 until
// it first goes live.
std::unique_ptr<ColliderState> MakeColliderState(Collider& collider) {
  auto made = std::make_unique<ColliderState>();
  ColliderState* state = made.get();
  state->collider = &collider;
  state->shape.setUserPointer(state);
  state->object.setUserPointer(state);
  state->object.setUserIndex(physics::kLoneCollider);
  state->object.setCollisionShape(&state->shape);
  return made;
}
}  // namespace

void PhysicsWorld::PrepareCollider(Collider& collider) {
  if (collider.handle.state) return;
  auto made = MakeColliderState(collider);
  collider.handle.state = made.get();
  preparedColliders.push_back(std::move(made));
}

void PhysicsWorld::AddCollider(Collider& collider) {
  ColliderState* state = collider.handle.state;
  if (!state) {
    auto made = MakeColliderState(collider);
    state = made.get();
    // Serials start at 1, leaving 0 to mean never live. If A is prepared, B is added and A is
    // enabled afterwards, B gets 1 and A gets 2.
    state->serial = nextSerial++;
    colliders.push_back(std::move(made));
    collider.handle.state = state;
  } else if (state->serial == 0) {
    // A prepared collider becomes live for the first time: it takes its place in creation order now.
    auto it = std::find_if(preparedColliders.begin(), preparedColliders.end(),
                           [state](const std::unique_ptr<ColliderState>& c) { return c.get() == state; });
    if (it != preparedColliders.end()) {
      state->serial = nextSerial++;
      colliders.push_back(std::move(*it));
      preparedColliders.erase(it);
    }
  }
  if (state->enabled) return;
  state->enabled = true;
  // The all-ones value stands for no version placed yet, so the next sync does not mistake the
  // collider for one that has not moved.
  state->version = ~std::uint64_t{0};
  // The flag keeps a collider to one entry in the queue, even if it is switched off and on before
  // the next sync.
  if (!state->pending) {
    state->pending = true;
    pendingColliders.push_back(state);
  }
}

// Clearing enabled first makes a delivery in progress stop reporting this collider. Its pairs are
// dropped rather than ended, so removal produces no exit reports.
void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderState* state = collider.handle.state;
  if (!state || !state->enabled) return;
  state->enabled = false;
  DropPairsOf(state);
  DetachCollider(*state);
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
  ColliderState* state = collider.handle.state;
  if (!state) return;
  RemoveCollider(collider);
  std::erase(pendingColliders, state);
  for (auto& e : events) {
    // Entries are blanked, not erased, because DeliverEvents may be walking this list by index and
    // looks at the entry again between the two sides.
    if (e.first == state || e.second == state) e.first = e.second = nullptr;
  }
  collider.handle.state = nullptr;
  // The owning pointer goes last, after the queue, the events and the handle have let go of the
  // raw pointer.
  std::erase_if(colliders, [state](const std::unique_ptr<ColliderState>& c) { return c.get() == state; });
  std::erase_if(preparedColliders, [state](const std::unique_ptr<ColliderState>& c) { return c.get() == state; });
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
  BodyState* state = rigidbody.handle.state;
  if (!state) {
    auto made = std::make_unique<BodyState>();
    state = made.get();
    state->rigidbody = &rigidbody;
    state->serial = nextSerial++;
    state->body.setUserPointer(state);
    state->body.setUserIndex(physics::kWholeBody);
    state->filter.owner = state;
    bodies.push_back(std::move(made));
    rigidbody.handle.state = state;
  }
  if (state->enabled) return;
  state->enabled = true;
  state->version = ~std::uint64_t{0};
  // RemoveBody stores the velocities in these same fields, so a body switched off and on resumes
  // its motion.
  state->body.setLinearVelocity(physics::ToBt(rigidbody.velocity));
  state->body.setAngularVelocity(physics::ToBt(rigidbody.angularVelocity));
  if (!state->pending) {
    state->pending = true;
    pendingBodies.push_back(state);
  }
  // Colliders already in the world below the body now belong to it.
  for (auto& c : colliders) {
    // Colliders already queued are skipped, as the coming sync attaches them anyway. The others
    // are detached first so that they are not in the world twice, alone and as a part.
    if (c->enabled && !c->pending && c->collider->GetObject().IsChildOf(&rigidbody.GetObject())) {
      DetachCollider(*c);
      c->pending = true;
      pendingColliders.push_back(c.get());
    }
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
  BodyState* state = rigidbody.handle.state;
  if (!state || !state->enabled) return;
  // Read before the body leaves the world, since from here on the component's fields are the
  // record of its motion.
  rigidbody.velocity = physics::FromBt(state->body.getLinearVelocity());
  rigidbody.angularVelocity = physics::FromBt(state->body.getAngularVelocity());
  state->enabled = false;
  if (state->inWorld) {
    bullet->world.removeRigidBody(&state->body);
    state->inWorld = false;
  }
  // Its colliders stand alone (or join a body further up) from the next step on.
  auto release = [this](std::vector<ColliderState*>& list) {
    for (ColliderState* c : list) {
      // Riders can have their own object in the world, which has to come out before the collider
      // is queued to be attached anew.
      if (c->inWorld) RemoveStandalone(*c);
      c->body = nullptr;
      c->childIndex = -1;
      if (c->enabled && !c->pending) {
        c->pending = true;
        pendingColliders.push_back(c);
      }
    }
    list.clear();
  };
  release(state->parts);
  release(state->riders);
  while (state->compound.getNumChildShapes() > 0) state->compound.removeChildShapeByIndex(state->compound.getNumChildShapes() - 1);
  // A body with one part uses that collider's box as its shape; the empty shape, owned by the body
  // state, keeps it from pointing at a box that may be freed.
  state->body.setCollisionShape(&state->empty);
}

void PhysicsWorld::ForgetBody(Rigidbody& rigidbody) {
  BodyState* state = rigidbody.handle.state;
  if (!state) return;
  // Clears the back pointers of parts and riders, which would otherwise outlive the state freed
  // below.
  RemoveBody(rigidbody);
  std::erase(pendingBodies, state);
  rigidbody.handle.state = nullptr;
  std::erase_if(bodies, [state](const std::unique_ptr<BodyState>& b) { return b.get() == state; });
}

// Both Forget calls return at once when the handle is already empty, so a component that let go
// earlier costs nothing more.
void PhysicsWorld::ComponentRemoved(engine::Component* component) {
  // Colliders and bodies let go in OnDestroy; this catches components that never ran it.
  if (auto* collider = dynamic_cast<Collider*>(component)) ForgetCollider(*collider);
  else if (auto* rigidbody = dynamic_cast<Rigidbody*>(component)) ForgetBody(*rigidbody);
}

// ---- the step ----

void PhysicsWorld::FixedStep() {
  SyncTransforms();
  WakeBodiesOnMovedGround();
  SweepFastBodies();
  const float dt = engine.GetTime().fixedDeltaTime;
  // With one substep allowed and the fixed step equal to dt, each call advances exactly one step,
  // for example 0.02 s in and one 0.02 s step out.
  bullet->world.stepSimulation(dt, 1, dt);
  ++stepCount;
  // Results go back to the objects before any report, so handlers see positions from after the
  // step. Pairs are collected in full before delivery because handlers may add or remove
  // colliders.
  WriteBackBodies();
  CollectPairs();
  DeliverEvents();
}

void PhysicsWorld::SyncTransforms() {
  // The new layer matrix is applied and queued attachments are settled before anything is placed.
  if (needsRefilterAll) RefilterAll();
  Flush();
  SyncBodies();
  SyncColliders();
}

}  // namespace platform::physics
