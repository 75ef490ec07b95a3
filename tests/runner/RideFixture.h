#pragma once
// The power-ups' small run (PowerUpScene) with what the balloon ride and the bonus road reach: model
// templates for the board and the flights, the ride's clips, a bare track controller (no pool: it
// only records the scenes ordered), a chaser, the full-screen curtain with its animator, and pickups
// made on the spot.

#include "core/DeactiveMessageBox.h"
#include "core/ItemAddHero.h"
#include "platform/animation/Animator.h"
#include "runner/ItemInformation.h"
#include "tests/runner/PowerUpScene.h"
#include "track/EnemyController.h"
#include "track/TerrainController.h"

#include <functional>
#include <string>

namespace runner::test {

class RideScene : public PowerUpScene {
 public:
  void SetUp() override {
    PowerUpScene::SetUp();
    if (HasFatalFailure()) return;

    // Models the power-ups put on the runner, all at its head.
    models = e.CreateObject("Models");
    models->SetActive(false);
    hero->mySkis = Model("Board");
    core::Modules::itemRocket = Model("Rocket");
    core::Modules::itemCable = Model("Cable");
    core::Modules::itemMagnet = Model("Magnet");
    core::Modules::itemShoeLeft = Model("ShoeLeft");
    core::Modules::itemShoeRight = Model("ShoeRight");

    // The ride's clips and the ones its endings play.
    auto& library = e.GetSystem<platform::animation::AnimationSystem>().Library();
    for (const char* clip : {"BalloonUp", "Driver", "BalloonDown", "RunBonus", "DieBack", "IdleMenu"}) {
      ASSERT_NE(hero->aniHero->AddClip(library.FindClip(clip), clip), nullptr) << clip;
    }

    track = e.CreateObject("Track")->AddComponent<track::TerrainController>();
    track->listIndexScenesNormal = {0, 1, 2};
    track->listIndexScenesBonus = {3};
    chaser = e.CreateObject("Chaser")->AddComponent<track::EnemyController>();
    chaserBody = e.CreateObject("Body", &chaser->GetObject());

    curtain = e.CreateObject("BGEffectBonus");
    curtain->AddComponent<platform::animation::Animator>()->SetController(library.FindController("BGEffectBonus"));
    ASSERT_NE(curtain->GetComponent<platform::animation::Animator>()->Controller(), nullptr);
    curtain->AddComponent<core::DeactiveMessageBox>();  // hides it at the end of its closing clip
    curtain->SetActive(false);
    core::Modules::panelBGEffectBonus = curtain;
    Tick();
  }
  void TearDown() override {
    core::Modules::panelBGEffectBonus = nullptr;
    core::Modules::itemRocket = core::Modules::itemCable = core::Modules::itemMagnet = core::Modules::itemShoeLeft = core::Modules::itemShoeRight = nullptr;
    PowerUpScene::TearDown();
  }

  platform::engine::Object* Model(const std::string& name) {
    platform::engine::Object* m = e.CreateObject(name, models);
    m->AddComponent<core::ItemAddHero>()->setupItem = {core::SetupItemBody{"N01", "Head", {}, {}, platform::engine::Vector3::One()}};
    return m;
  }
  // A pickup of `kind` at x on the runner's height, taken at once.
  platform::engine::Object* Take(core::TypeItems kind, float x) {
    platform::engine::Object* item = e.CreateObject("Item");
    item->SetLayer(platform::engine::Layers::NameToLayer("ZOD-Item"));
    item->SetPosition({x, Position().y, 0});
    item->AddComponent<ItemInformation>()->typeItem = kind;
    hero->PickupItem(*item);
    return item;
  }
  bool CurtainCovers() const { return curtain->GetComponent<platform::animation::Animator>()->IsInState("BGEffectBonusRoadShow"); }
  // How many times the track has been given a new scene since `Watch` (each one changes the scene).
  void Watch() {
    seenScene = track->indexScenesNow;
    sceneOrders = 0;
  }
  void CountScenes() {
    if (track->indexScenesNow != seenScene) ++sceneOrders;
    seenScene = track->indexScenesNow;
  }
  int TickWatching(const std::function<bool()>& done, int limit = 1000) {
    return TickUntil([&] {
      CountScenes();
      return done();
    }, limit);
  }

  platform::engine::Object* models = nullptr;
  track::TerrainController* track = nullptr;
  track::EnemyController* chaser = nullptr;
  platform::engine::Object* chaserBody = nullptr;
  platform::engine::Object* curtain = nullptr;
  int seenScene = 0, sceneOrders = 0;
};

}  // namespace runner::test
