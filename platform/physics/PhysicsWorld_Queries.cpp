// Ray casts and sphere overlaps against the colliders in the world.

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform::physics {

using physics::ColliderState;
using physics::FromBt;
using physics::ToBt;

namespace {

// An endless ray is cut to this length, which keeps float precision of the hit within a millimetre.
constexpr float kLongestRay = 5000.0f;

// The point is taken into the box's own frame by undoing the rotation about its centre, so a
// turned box needs only the three comparisons with its half extents.
bool Inside(const ColliderState& s, engine::Vector3 point) {
  engine::Vector3 center, half;
  engine::Quaternion rotation;
  s.collider->WorldBox(center, rotation, half);
  const engine::Vector3 local = rotation.Inverse() * (point - center);
  // On the surface counts as inside: a ray cast from a marker on the runner's own volume must not
  // report that volume at distance 0.
  constexpr float kSurface = 1e-5f;
  return std::fabs(local.x) <= half.x + kSurface && std::fabs(local.y) <= half.y + kSurface &&
         std::fabs(local.z) <= half.z + kSurface;
}

// Judges the single collider after its body has passed needsCollision. A body's filter holds the
// layer bits of its parts together, so a body with parts on layers 3 and 5 gets through for a mask
// of layer 3 alone, and a hit on its layer 5 part has to be refused here. A null collider is
// refused too.
bool Accepts(const ColliderState* s, std::uint32_t mask, bool hitTriggers) {
  return s && s->enabled && (s->filter.layerBits & mask) != 0 && (hitTriggers || !s->trigger);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(std::uint32_t layerMask, bool triggers, engine::Vector3 rayOrigin)
      : mask(layerMask), hitTriggers(triggers), origin(rayOrigin) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const physics::FilterInfo* info = physics::FilterOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return info && (info->layerBits & mask) != 0 && (hitTriggers || !info->trigger);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound, Bullet puts the index of the child shape in m_triangleIndex; -1 stands for
    // an object with one shape of its own.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* s = physics::ColliderOf(result.m_collisionObject, child);
    // Returning the unchanged fraction keeps the ray at its present length, so a refused hit does
    // not hide a collider behind it.
    if (!Accepts(s, mask, hitTriggers) || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    // A ray that starts inside a collider passes out of it unreported, as in the usual engines.
    if (Inside(*s, origin)) return m_closestHitFraction;
    // Hits come in no set order. Each accepted one shortens the ray, so the last one kept is the
    // nearest.
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    hit = s;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  std::uint32_t mask;
  bool hitTriggers;
  engine::Vector3 origin;
  ColliderState* hit = nullptr;
  btVector3 normal{0, 1, 0};
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* probe, std::uint32_t layerMask, bool triggers, std::uint64_t queryStamp,
                  std::vector<Collider*>& found)
      : sphere(probe), mask(layerMask), hitTriggers(triggers), stamp(queryStamp), out(found) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const physics::FilterInfo* info = physics::FilterOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return info && (info->layerBits & mask) != 0 && (hitTriggers || !info->trigger);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    // A positive distance is a gap: Bullet can report points that are close but not touching.
    if (point.getDistance() > 0) return 0;
    // The probe may be on either side of the pair, so the other side is picked together with its
    // own child index.
    const bool firstIsProbe = wrap0->getCollisionObject() == sphere;
    ColliderState* s = firstIsProbe ? physics::ColliderOf(wrap1->getCollisionObject(), index1)
                                    : physics::ColliderOf(wrap0->getCollisionObject(), index0);
    if (!Accepts(s, mask, hitTriggers) || s->queryStamp == stamp) return 0;
    s->queryStamp = stamp;  // one body part can report several points
    out.push_back(s->collider);
    return 0;
  }

  const btCollisionObject* sphere;
  std::uint32_t mask;
  bool hitTriggers;
  std::uint64_t stamp;
  std::vector<Collider*>& out;
};

}  // namespace

bool PhysicsWorld::Raycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit* hit,
                           QueryTriggers triggers) {
  const engine::Vector3 unit = direction.Normalized();
  if (unit.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;  // also refuses NaN lengths
  // An infinite maxDistance passes the check above and becomes 5000 here.
  const float length = std::min(maxDistance, kLongestRay);
  SyncTransforms();
  const bool hitTriggers = triggers == QueryTriggers::UseGlobal ? queriesHitTriggers : triggers == QueryTriggers::Collide;
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  RayCallback callback(layerMask, hitTriggers, origin);
  bullet->world.rayTest(from, to, callback);
  if (!callback.hit) return false;
  if (hit) {
    // The fraction refers to the cut length: with an infinite maxDistance, a fraction of 0.01
    // gives 0.01 * 5000 = 50.
    hit->distance = callback.m_closestHitFraction * length;
    hit->point = origin + unit * hit->distance;
    hit->normal = FromBt(callback.normal.normalized());
    hit->collider = callback.hit->collider;
    hit->object = &callback.hit->collider->GetObject();
    // A trigger below a rigidbody has its body set as well, so it reports that rigidbody although
    // it is not part of its shape.
    hit->rigidbody = callback.hit->body ? callback.hit->body->rigidbody : nullptr;
  }
  return true;
}

// Fills out with each collider once and returns the count. out is cleared first, so a negative,
// NaN or infinite radius leaves it empty; radius 0 is accepted and probes with a sphere of 0.0001.
int PhysicsWorld::OverlapSphere(engine::Vector3 center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out,
                                QueryTriggers triggers) {
  out.clear();
  if (!(radius >= 0) || !std::isfinite(radius)) return 0;
  SyncTransforms();
  const bool hitTriggers = triggers == QueryTriggers::UseGlobal ? queriesHitTriggers : triggers == QueryTriggers::Collide;
  btSphereShape shape(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  // A new number for each query marks colliders as found, with no pass needed to clear the marks
  // of the query before.
  static std::uint64_t stamps = 0;
  OverlapCallback callback(&probe, layerMask, hitTriggers, ++stamps, out);
  bullet->world.contactTest(&probe, callback);
  // Contacts arrive in whatever order Bullet finds them; sorting by serial makes the result
  // independent of that.
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->handle.state->serial < b->handle.state->serial; });
  return static_cast<int>(out.size());
}

}  // namespace platform::physics
