#pragma once
// The physics of one engine, on Bullet: a discrete dynamics world stepped once per engine physics
// step (0.02 s), with named layers deciding which colliders meet, contact and trigger reports
// delivered to components between steps, and ray and sphere queries.
//
// One step (FixedStep):
//   1. colliders and bodies that were switched on, off or changed are (re)built;
//   2. every collider whose object moved since the last step is placed again (objects that did not
//      move cost one comparison); kinematic bodies and colliders without a body are moved without
//      gaining velocity, so ground that slides under a body does not drag it along;
//   3. fast dynamic bodies are swept along their motion and stopped at the first solid surface, so
//      a fall at any speed lands on top of the ground instead of sinking into or through it;
//   4. stepSimulation(0.02, 1, 0.02); dynamic bodies' results go back to their objects;
//   5. contact pairs (a manifold point within 0.001) are compared with the previous step's: new
//      pairs report OnCollisionEnter / OnTriggerEnter, pairs that ended OnCollisionExit /
//      OnTriggerExit, to the components of both colliders' objects and of the objects that own
//      their bodies (switched-off components included, as in the usual engines). Begins come
//      before ends within a step; each side hears a pair once per collider of its own in it.
//
// Reports need a body on at least one side: a solid contact needs a dynamic body, a trigger report
// any body (kinematic included). Colliders without bodies never meet each other.
//
// Game code obtains it with engine.GetSystem<PhysicsWorld>().

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace platform::engine {
class Engine;
}  // namespace platform::engine
namespace platform::physics {
class Collider;
class Rigidbody;
struct BulletWorld;
struct ColliderState;
struct BodyState;
struct ContactEvent;
struct TrackedPair;

class PhysicsWorld : public engine::EngineSystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(engine::Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  engine::Vector3 Gravity() const { return gravity; }
  void SetGravity(engine::Vector3 value);
  // Whether colliders on the two layers meet (contacts, triggers); every pair does by default.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayerCollision(int layerA, int layerB) const;
  bool queriesHitTriggers = true;  // what QueryTriggers::UseGlobal means for ray casts and overlaps

  // The nearest collider on a layer of `layerMask` along the ray; false when none is met. A ray that
  // starts inside a collider does not report that collider.
  bool Raycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance = kInfinity,
               std::uint32_t layerMask = engine::Layers::kDefaultRaycastMask, RaycastHit* hit = nullptr,
               QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Every collider on a layer of `layerMask` that touches the sphere, each once, in a stable order.
  // `out` is cleared first; nothing is allocated while it has room. Returns the count.
  int OverlapSphere(engine::Vector3 center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out,
                    QueryTriggers triggers = QueryTriggers::UseGlobal);

  // Brings the world up to date with the scene at once (queries and steps do it themselves).
  void SyncTransforms();

  std::int64_t StepCount() const { return stepCount; }
  std::size_t ContactPairCount() const;          // pairs touching after the last step
  // Blocks Bullet has asked its allocator for since the process started, and of those the ones its
  // pool had to take from the C allocator (for "none per step" checks).
  static std::uint64_t BulletAllocationCount();
  static std::uint64_t BulletHeapAllocationCount();

  // EngineSystem
  void FixedStep() override;
  void ComponentRemoved(engine::Component* component) override;

  // Makes the world's bookkeeping of a collider that is not live yet (a pooled object's), so that
  // showing it later takes no memory; it joins the world, and the order of reports, only when it
  // first becomes live, as one made then would.
  void PrepareCollider(Collider& collider);

  // Called by Collider and Rigidbody.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ForgetCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void ForgetBody(Rigidbody& body);
  void ApplyBodySettings(Rigidbody& body);       // mass, kinematic, gravity, damping, constraints
  Rigidbody* BodyOf(const Collider& collider) const;

 private:
  using ColliderState = physics::ColliderState;
  using BodyState = physics::BodyState;

  // PhysicsWorld_Sync.cpp
  void Flush();
  void ResolveCollider(ColliderState& state);
  void DetachCollider(ColliderState& state);
  void RebuildBody(BodyState& body);
  void AddStandalone(ColliderState& state);
  void RemoveStandalone(ColliderState& state);
  void SyncColliders();
  void SyncBodies();
  bool RefreshShape(ColliderState& state);
  void RefilterAll();
  void ApplySettings(BodyState& body, bool force);
  void PlaceLone(ColliderState& state);

  // PhysicsWorld_Motion.cpp
  void WakeBodiesOnMovedGround();
  void SweepFastBodies();
  void WriteBackBodies();

  // PhysicsWorld_Contacts.cpp
  void CollectPairs();
  void DeliverEvents();
  void DeliverTo(ColliderState& self, ColliderState& other, const physics::ContactEvent& event, bool selfIsFirst);
  void DropPairsOf(const ColliderState* state);

  engine::Engine& engine;
  engine::Vector3 gravity{0, -9.81f, 0};
  std::array<std::uint32_t, 32> layerMatrix{};   // bit b of row a: layers a and b meet
  std::unique_ptr<physics::BulletWorld> bullet;  // the Bullet objects, built and torn down together
  std::vector<std::unique_ptr<ColliderState>> colliders;  // every collider that has been enabled, until destroyed
  std::vector<std::unique_ptr<ColliderState>> preparedColliders;  // made by PrepareCollider, never enabled yet
  std::vector<std::unique_ptr<BodyState>> bodies;         // every body that has been enabled, until destroyed
  std::vector<ColliderState*> pendingColliders;  // to (re)attach before the next step or query
  std::vector<BodyState*> pendingBodies;         // compounds to rebuild
  std::vector<physics::TrackedPair> previousPairs;  // touching after the last step, sorted by ids
  std::vector<physics::TrackedPair> currentPairs;   // being collected
  std::vector<physics::ContactEvent> events;       // reports of this step, delivered after collection
  std::vector<ContactPoint> eventPoints;           // contact points of the enter reports
  Collision scratch;                               // handed to OnCollisionEnter/Exit
  std::uint64_t nextSerial = 1;                    // stable ids: creation order decides report order
  std::int64_t stepCount = 0;
  bool needsRefilterAll = false;                   // the layer matrix changed
};
}  // namespace platform::physics

