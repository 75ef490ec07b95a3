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

namespace {
constexpr float kTimeSlack = 1e-4f;  // a step's game time adds up a hair short of 0.1
constexpr float kSameLane = 0.5f;    // a coin this close across to the runner lies in its lane
}  // namespace

void MagnetController::Register(engine::ClassBuilder<MagnetController>& b) {
  b.Method("Scan", &MagnetController::Scan);
  b.Field("radiusMagnet", &MagnetController::radiusMagnet);
  b.Field("speedMove", &MagnetController::speedMove);
  b.Field("radiusEnd", &MagnetController::radiusEnd);
  b.Field("typeMagnet", &MagnetController::typeMagnet);
  b.Field("oldTime", &MagnetController::oldTime);
  b.Field("scans", &MagnetController::scans);
}

void MagnetController::FixedUpdate() {
  const float now = static_cast<float>(engine::Time::GameTime());
  if (now - oldTime < kScanPeriod - kTimeSlack) return;
  oldTime = now;
  Scan();
}

void MagnetController::Scan() {
  ++scans;
  if (typeMagnet == TypeMagnet::sneaker && Modules::useMagnet) return;
  if (typeMagnet == TypeMagnet::hoverboard && (Modules::useMagnet || Modules::usePower)) return;
  engine::Object* runner = Modules::mainCharacter;
  if (typeMagnet != TypeMagnet::magnet && !runner) return;
  engine::Object& me = GetObject();
  auto& physics = me.GetEngine().GetSystem<engine::PhysicsWorld>();
  physics.OverlapSphere(me.Position(), radiusMagnet, engine::Layers::kEverything, overlaps.list,
                        engine::QueryTriggers::Collide);
  for (engine::Collider* collider : overlaps.list) {
    engine::Object& coin = collider->GetObject();
    auto* item = coin.GetComponent<ItemInformation>();
    if (!item || item->typeItem != TypeItems::coin || coin.GetComponent<MoveToMagnet>() || !item->FirstChildShown()) {
      continue;
    }
    if (typeMagnet == TypeMagnet::magnet) {
      SetupCoins(&coin, &me);
      continue;
    }
    const engine::Vector3 hero = runner->Position();
    const engine::Vector3 at = coin.Position();
    if (std::fabs(hero.x - at.x) <= kSameLane && hero.y > at.y && hero.z > at.z) SetupCoins(&coin, runner);
  }
}

void MagnetController::SetupCoins(engine::Object* coin, engine::Object* magnet) {
  if (!coin || coin->GetComponent<MoveToMagnet>()) return;
  auto* pull = coin->AddComponent<MoveToMagnet>();
  pull->SetMagnet(magnet);
  pull->speedMove = speedMove;
  pull->radiusEnd = radiusEnd;
}
