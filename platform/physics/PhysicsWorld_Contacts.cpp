// Contact tracking: the pairs touching after a step, compared with those of the step before, turned
// into begin and end reports for the components on both sides.

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace platform::physics {

using physics::BodyState;
using physics::ColliderState;
using physics::ContactEvent;
using physics::FromBt;
using physics::TrackedPair;

namespace {

constexpr float kTouchDistance = 0.001f;  // a manifold point farther apart than this is not a touch

bool PairLess(const TrackedPair& a, const TrackedPair& b) {
  if (a.first->serial != b.first->serial) return a.first->serial < b.first->serial;
  return a.second->serial < b.second->serial;
}

bool SamePair(const TrackedPair& a, const TrackedPair& b) { return a.first == b.first && a.second == b.second; }

engine::Vector3 VelocityOf(const ColliderState* s) {
  return s->body ? s->body->velocityBeforeStep : engine::Vector3{};
}

ContactEvent MakeEvent(const TrackedPair& pair, bool enter) {
  ContactEvent e;
  e.first = pair.first;
  e.second = pair.second;
  e.enter = enter;
  e.trigger = pair.trigger;
  e.velocityFirst = VelocityOf(pair.first);
  e.velocitySecond = VelocityOf(pair.second);
  return e;
}

}  // namespace

void PhysicsWorld::CollectPairs() {
  btCollisionDispatcher& dispatcher = bullet->dispatcher;
  currentPairs.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > kTouchDistance) continue;
      ColliderState* a = physics::ColliderOf(manifold->getBody0(), point.m_index0);
      ColliderState* b = physics::ColliderOf(manifold->getBody1(), point.m_index1);
      if (!a || !b || a == b || !a->enabled || !b->enabled) continue;
      if (a->serial > b->serial) std::swap(a, b);
      TrackedPair pair{a, b, manifold, a->trigger || b->trigger};
      if (currentPairs.empty() || !SamePair(currentPairs.back(), pair)) currentPairs.push_back(pair);
    }
  }
  std::sort(currentPairs.begin(), currentPairs.end(), PairLess);
  currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end(), SamePair), currentPairs.end());

  // Begins first (in pair order), then ends: a body passing from one ground tile to the next stands
  // on the new one before it leaves the old one.
  events.clear();
  eventPoints.clear();
  size_t i = 0, j = 0;
  while (j < currentPairs.size()) {
    if (i < previousPairs.size() && PairLess(previousPairs[i], currentPairs[j])) {
      ++i;
      continue;
    }
    if (i < previousPairs.size() && SamePair(previousPairs[i], currentPairs[j])) {
      ++i;
      ++j;
      continue;
    }
    const TrackedPair& pair = currentPairs[j++];
    ContactEvent e = MakeEvent(pair, true);
    e.pointBegin = static_cast<std::uint32_t>(eventPoints.size());
    if (!pair.trigger) {
      // Points are copied now: a report may remove either collider, and its manifold with it.
      const btPersistentManifold* manifold = pair.manifold;
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        if (point.getDistance() > kTouchDistance) continue;
        const ColliderState* a = physics::ColliderOf(manifold->getBody0(), point.m_index0);
        const ColliderState* b = physics::ColliderOf(manifold->getBody1(), point.m_index1);
        const bool straight = a == pair.first && b == pair.second;
        if (!straight && !(a == pair.second && b == pair.first)) continue;
        // Bullet's normal points from body 1 to body 0; ours points into `first`.
        const engine::Vector3 normal = FromBt(point.m_normalWorldOnB);
        ContactPoint out;
        out.point = (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
        out.normal = straight ? normal : -normal;
        out.separation = point.getDistance();
        eventPoints.push_back(out);
      }
    }
    e.pointCount = static_cast<std::uint32_t>(eventPoints.size()) - e.pointBegin;
    events.push_back(e);
  }
  i = 0;
  j = 0;
  while (i < previousPairs.size()) {
    if (j < currentPairs.size() && PairLess(currentPairs[j], previousPairs[i])) {
      ++j;
      continue;
    }
    if (j < currentPairs.size() && SamePair(previousPairs[i], currentPairs[j])) {
      ++i;
      ++j;
      continue;
    }
    events.push_back(MakeEvent(previousPairs[i++], false));
  }
  previousPairs.swap(currentPairs);
  currentPairs.clear();
}

void PhysicsWorld::DeliverEvents() {
  for (size_t k = 0; k < events.size(); ++k) {
    const ContactEvent e = events[k];  // a copy: reports may clear pointers in the list
    if (!e.first || !e.second || !e.first->enabled || !e.second->enabled) continue;
    DeliverTo(*e.first, *e.second, e, true);
    if (!events[k].first || !e.first->enabled || !e.second->enabled) continue;
    DeliverTo(*e.second, *e.first, e, false);
  }
  events.clear();
}

void PhysicsWorld::DeliverTo(ColliderState& self, ColliderState& other, const ContactEvent& e, bool selfIsFirst) {
  Collider& otherCollider = *other.collider;
  if (!e.trigger) {
    scratch.collider = &otherCollider;
    scratch.object = &otherCollider.GetObject();
    scratch.rigidbody = other.body ? other.body->rigidbody : nullptr;
    scratch.thisCollider = self.collider;
    scratch.relativeVelocity = selfIsFirst ? e.velocitySecond - e.velocityFirst : e.velocityFirst - e.velocitySecond;
    scratch.contacts.clear();
    for (std::uint32_t p = 0; p < e.pointCount; ++p) {
      ContactPoint point = eventPoints[e.pointBegin + p];
      if (!selfIsFirst) point.normal = -point.normal;
      point.thisCollider = self.collider;
      point.otherCollider = &otherCollider;
      scratch.contacts.push_back(point);
    }
  }
  // The collider's own object hears it, and so does the object owning its body, as in the usual
  // engines: the runner's controller sits on the body while its collision volume is a child.
  engine::Object* targets[2] = {&self.collider->GetObject(), nullptr};
  if (self.body && &self.body->rigidbody->GetObject() != targets[0]) targets[1] = &self.body->rigidbody->GetObject();
  for (engine::Object* target : targets) {
    if (!target) continue;
    for (size_t i = 0; i < target->ComponentCount(); ++i) {
      if (!self.enabled || !other.enabled) return;
      engine::Component* c = target->ComponentAt(i);
      if (c->IsDestroyed()) continue;
      if (e.trigger) {
        if (e.enter) c->OnTriggerEnter(otherCollider);
        else c->OnTriggerExit(otherCollider);
      } else {
        if (e.enter) c->OnCollisionEnter(scratch);
        else c->OnCollisionExit(scratch);
      }
    }
  }
}

void PhysicsWorld::DropPairsOf(const ColliderState* state) {
  // The partner's body may have been resting on this collider: let it notice.
  for (const auto& pair : previousPairs) {
    const ColliderState* other = pair.first == state ? pair.second : (pair.second == state ? pair.first : nullptr);
    if (other && other->body && !other->body->kinematic && other->body->inWorld) other->body->body.activate(true);
  }
  std::erase_if(previousPairs, [state](const TrackedPair& p) { return p.first == state || p.second == state; });
}

}  // namespace platform::physics
