#pragma once
// The physics world's bookkeeping behind colliders and bodies, and the Bullet objects they use.
// Only the physics library's own sources include this header.

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace platform::physics {
class Collider;
class Rigidbody;
}  // namespace platform::physics

namespace platform::physics {

inline btVector3 ToBt(engine::Vector3 v) { return {v.x, v.y, v.z}; }
inline engine::Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline engine::Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// What the pair filter needs to know about one Bullet object (a lone collider or a whole body).
struct FilterInfo {
  std::uint32_t layerBits = 0;   // layers of the collider(s) in the object
  std::uint32_t meetMask = 0;    // layers those collider(s) meet
  const void* owner = nullptr;   // the body it belongs to, nullptr for a static collider
  bool dynamic = false;          // a dynamic body
  bool trigger = false;          // a trigger volume
};

enum ObjectKind : int { kLoneCollider = 1, kWholeBody = 2 };

struct BodyState;

struct ColliderState {
  Collider* collider = nullptr;
  std::uint64_t serial = 0;                          // creation order; decides report order
  btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
  btCollisionObject object;                          // in the world while the collider stands alone
  FilterInfo filter;                                 // of the lone object (also read for body parts)
  BodyState* body = nullptr;                         // the body it is a part of or rides along with
  int childIndex = -1;                               // index in the body's compound; -1 when alone
  bool enabled = false;                              // live in the scene
  bool inWorld = false;                              // the lone object is in the Bullet world
  bool pending = false;                              // waiting in the world's list to be attached
  std::uint64_t version = ~std::uint64_t{0};         // transform version placed last
  int layer = 0;                                     // layer applied to the filter
  bool trigger = false;                              // trigger flag applied
  engine::Vector3 center;                                    // centre applied
  engine::Vector3 localHalf;                                 // unscaled half size applied
  engine::Vector3 halfExtents;                               // world-scaled half size applied
  btTransform local = btTransform::getIdentity();    // placement in the body's frame (parts)
  std::int64_t movedAtStep = -1;                     // step before which it last moved
  std::uint64_t queryStamp = 0;                      // de-duplicates overlap results
};

struct BodyState {
  Rigidbody* rigidbody = nullptr;
  std::uint64_t serial = 0;
  btEmptyShape empty;                                // the shape while the body has no solid part
  btCompoundShape compound{false, 4};
  btRigidBody body{btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &empty)};
  FilterInfo filter;
  std::vector<ColliderState*> parts;                 // solid colliders, by compound child index
  std::vector<ColliderState*> riders;                // trigger volumes that follow the body
  bool enabled = false;
  bool inWorld = false;
  bool pending = false;                              // waiting in the world's list to be rebuilt
  std::uint64_t version = ~std::uint64_t{0};         // transform version placed or written last
  bool kinematic = false;                            // settings applied to Bullet
  bool useGravity = true;
  float mass = 1;
  float drag = 0;
  float angularDrag = 0;
  int constraints = 0;
  engine::Vector3 velocityBeforeStep;                        // for the reports' relative velocity
  bool partsMoved = false;                           // a part moved within the body this sync
  bool inertiaStale = false;                         // a part changed size: mass properties follow
  // A body with one part uses that part's box as its shape, centred on the part (a compound costs
  // Bullet allocations for every new contact pair); `offset` then leads from the object's frame to
  // the part's, and is the identity for compounds.
  btTransform offset = btTransform::getIdentity();
  bool single = false;
  std::int64_t movedAtStep = -1;
};

struct TrackedPair {
  ColliderState* first = nullptr;    // the lower serial
  ColliderState* second = nullptr;
  const btPersistentManifold* manifold = nullptr;  // where its points were found this step
  bool trigger = false;
};

struct ContactEvent {
  ColliderState* first = nullptr;
  ColliderState* second = nullptr;
  bool enter = true;                 // false: the contact ended
  bool trigger = false;
  std::uint32_t pointBegin = 0;      // range in the world's point buffer (normals into `first`)
  std::uint32_t pointCount = 0;
  engine::Vector3 velocityFirst;
  engine::Vector3 velocitySecond;
};

// The Bullet world and its parts, built and destroyed together.
struct BulletWorld {
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
  };

  BulletWorld();
  ~BulletWorld();

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
};

// The filter data of a Bullet object of ours, nullptr for anything else.
const FilterInfo* FilterOf(const btCollisionObject* object);
// Whether two objects may produce contacts or reports at all.
bool ShouldMeet(const FilterInfo& a, const FilterInfo& b);
// The collider behind a Bullet object, `childIndex` naming the part of a body.
ColliderState* ColliderOf(const btCollisionObject* object, int childIndex);

}  // namespace platform::physics
