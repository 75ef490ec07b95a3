/*
 * Looks for coins at a steady pace and starts a pull on those that qualify. FixedUpdate calls Scan
 * once kScanPeriod has gone by; Scan gathers the colliders in a sphere around this object and
 * keeps the visible coins not yet pulled. SetupCoins then adds a MoveToMagnet, which does the
 * flying and counting on its own. A magnet draws coins to itself, while the other types draw only
 * coins the runner has passed over, and draw them to the runner.
 */
#include "runner/MagnetController.h"

#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "runner/ItemInformation.h"
#include "runner/MoveToMagnet.h"

#include <cmath>

namespace runner {
namespace {
constexpr float kTimeSlack = 1e-4f;  // a step's game time adds up a hair short of 0.1
constexpr float kSameLane = 0.5f;    // a coin this close across to the runner lies in its lane
}  // namespace

void MagnetController::Register(platform::engine::ClassBuilder<MagnetController>& b) {
  b.Method("Scan", &MagnetController::Scan);
  b.Field("radiusMagnet", &MagnetController::radiusMagnet);
  b.Field("speedMove", &MagnetController::speedMove);
  b.Field("radiusEnd", &MagnetController::radiusEnd);
  b.Field("typeMagnet", &MagnetController::typeMagnet);
  b.Field("oldTime", &MagnetController::oldTime);
  b.Field("scans", &MagnetController::scans);
}

void MagnetController::FixedUpdate() {
  const float now = static_cast<float>(platform::engine::Time::GameTime());
  // A gap of 0.09995 s already counts as due; without the slack the scan would slip to the next
  // step.
  if (now - oldTime < kScanPeriod - kTimeSlack) return;
  oldTime = now;
  Scan();
}

void MagnetController::Scan() {
  ++scans;
  // The sneakers yield to an active magnet, and the hoverboard also to usePower. The scan is
  // counted even so.
  if (typeMagnet == TypeMagnet::sneaker && core::Modules::useMagnet) return;
  if (typeMagnet == TypeMagnet::hoverboard && (core::Modules::useMagnet || core::Modules::usePower)) return;
  platform::engine::Object* runner = core::Modules::mainCharacter;
  if (typeMagnet != TypeMagnet::magnet && !runner) return;
  platform::engine::Object& me = GetObject();
  auto& physics = me.GetEngine().GetSystem<platform::physics::PhysicsWorld>();
  physics.OverlapSphere(me.Position(), radiusMagnet, platform::engine::Layers::kEverything, overlaps.list,
                        platform::physics::QueryTriggers::Collide);
  for (platform::physics::Collider* collider : overlaps.list) {
    platform::engine::Object& coin = collider->GetObject();
    auto* item = coin.GetComponent<ItemInformation>();
    // An object listed twice through two colliders is pulled once, as the second time it already
    // has its MoveToMagnet.
    if (!item || item->typeItem != core::TypeItems::coin || coin.GetComponent<MoveToMagnet>() || !item->FirstChildShown()) {
      continue;
    }
    if (typeMagnet == TypeMagnet::magnet) {
      SetupCoins(&coin, &me);
      continue;
    }
    const platform::engine::Vector3 hero = runner->Position();
    const platform::engine::Vector3 at = coin.Position();
    // With the runner at x 0, y 3, z 0, a coin at x 0.4, y 1, z -1 is pulled; at z 1 it is still
    // ahead and waits.
    if (std::fabs(hero.x - at.x) <= kSameLane && hero.y > at.y && hero.z > at.z) SetupCoins(&coin, runner);
  }
}

// A pull under way keeps its first magnet and settings.
void MagnetController::SetupCoins(platform::engine::Object* coin, platform::engine::Object* magnet) {
  if (!coin || coin->GetComponent<MoveToMagnet>()) return;
  auto* pull = coin->AddComponent<MoveToMagnet>();
  pull->SetMagnet(magnet);
  pull->speedMove = speedMove;
  pull->radiusEnd = radiusEnd;
}
}  // namespace runner
