#pragma once
// Small scenes for the physics tests: boxes, a runner shaped like the game's (a body on the root, its
// collision volume a child) and a component that writes down every report it hears.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace platform::physics::test {

// The layers these scenes use, in the numbers a game would give them; named before any test runs.
inline bool DefineTestLayers() {
  bool ok = true;
  int number = 8;
  for (const char* name : {"TestTerrain", "TestBarrier", "TestHero", "TestNight", "TestItem", "TestEnemy"}) {
    ok = engine::Layers::Define(number++, name) && ok;
  }
  return ok;
}
inline const bool kTestLayersDefined = DefineTestLayers();

// Writes "<kind>:<other object's name>" for each report, keeps the contacts of the last begin.
class ContactLog : public engine::Behaviour<ContactLog> {
 public:
  static constexpr const char* kClassName = "PhysicsContactLog";
  void OnCollisionEnter(const physics::Collision& c) override {
    log.push_back("enter:" + c.object->Name());
    lastEnter = c;
  }
  void OnCollisionExit(const physics::Collision& c) override { log.push_back("exit:" + c.object->Name()); }
  void OnTriggerEnter(physics::Collider& other) override { log.push_back("tenter:" + other.GetObject().Name()); }
  void OnTriggerExit(physics::Collider& other) override { log.push_back("texit:" + other.GetObject().Name()); }

  int CountOf(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += e == entry;
    return n;
  }

  std::vector<std::string> log;
  physics::Collision lastEnter;
};

inline engine::Object* MakeBox(engine::Engine& e, const std::string& name, engine::Vector3 position,
                               engine::Vector3 size, const char* layer = "TestTerrain", engine::Object* parent = nullptr) {
  engine::Object* o = e.CreateObject(name, parent);
  o->SetLayer(engine::Layers::NameToLayer(layer));
  if (parent) o->SetLocalPosition(position);
  else o->SetPosition(position);
  o->AddComponent<physics::BoxCollider>()->size = size;
  return o;
}

// The runner: a dynamic body on the root with rotation frozen, a unit box scaled to 1 x 2 x 1 as the
// child "myCollider" (bottom at the root's height, local y from -0.5 to 0.5), and a slightly larger trigger "Pickup".
struct Runner {
  engine::Object* root = nullptr;
  engine::Object* volume = nullptr;
  engine::Object* pickup = nullptr;
  physics::Rigidbody* body = nullptr;
  ContactLog* log = nullptr;
};

inline Runner MakeRunner(engine::Engine& e, engine::Vector3 position, bool withPickup = false) {
  Runner r;
  r.root = e.CreateObject("Hero");
  r.root->SetLayer(engine::Layers::NameToLayer("TestHero"));
  r.root->SetPosition(position);
  r.volume = MakeBox(e, "myCollider", {0, 1, 0}, {1, 1, 1}, "TestHero", r.root);
  r.volume->SetLocalScale({1, 2, 1});  // sized by scale, like the game's volume that halves when rolling
  if (withPickup) {
    r.pickup = MakeBox(e, "Pickup", {0, 1, 0}, {1.2f, 2.2f, 1.2f}, "TestHero", r.root);
    r.pickup->GetComponent<physics::BoxCollider>()->isTrigger = true;
  }
  r.body = r.root->AddComponent<physics::Rigidbody>();
  r.body->SetFreezeRotation(true);
  r.log = r.root->AddComponent<ContactLog>();
  return r;
}

inline void Tick(engine::Engine& e, int frames = 1) {
  for (int i = 0; i < frames; ++i) e.Frame(1.0 / 50.0);  // one physics step per frame
}

}  // namespace platform::physics::test
