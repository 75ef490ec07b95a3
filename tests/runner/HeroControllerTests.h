#pragma once
// A small run for the runner's tests: a road of kinematic tiles sliding towards the runner at a
// playable speed, the runner built like the character template (a body on the root, its collision
// volume a child sized by scale, the ray point at its knees, the game's clips) with the tuning values
// of the template record "Hero001", a settings store of its own (a run that ends is settled and
// saved), and helpers that step frames of 0.02 s (one physics step each).

#include "core/GameIdentity.h"
#include "core/Modules.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/data/Json.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/SettingsStore.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "tests/assets/GameTestAssets.h"
#include "tests/platform/testing/Frames.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace runner::test {

constexpr float kStep = 0.02f;         // one frame, one physics step
constexpr float kRoadSpeed = 15.0f;    // metres per second: a playable road at the start of a run
constexpr float kLowBarrierTop = 1.2f; // the track's low barrier
constexpr float kLowBarrierDepth = 0.6f;

// Slides its tiles towards -z every frame and puts the ones behind back in front, like the track.
class Road : public platform::engine::Behaviour<Road> {
 public:
  static constexpr const char* kClassName = "HeroTestRoad";
  void Update() override {
    const float dt = platform::engine::Time::DeltaTime();
    for (platform::engine::Object* tile : tiles) {
      platform::engine::Vector3 p = tile->Position();
      p.z -= speed * dt;
      if (p.z < -20) p.z += 10.0f * static_cast<float>(tiles.size());
      tile->SetPosition(p);
    }
  }
  std::vector<platform::engine::Object*> tiles;
  float speed = kRoadSpeed;
};

inline platform::engine::Object* MakeBox(platform::engine::Engine& e, const std::string& name, platform::engine::Vector3 position, platform::engine::Vector3 size,
                               const char* layer, bool kinematicBody) {
  platform::engine::Object* o = e.CreateObject(name);
  o->SetLayer(platform::engine::Layers::NameToLayer(layer));
  o->SetPosition(position);
  o->SetLocalScale(size);
  o->AddComponent<platform::physics::BoxCollider>();
  if (kinematicBody) o->AddComponent<platform::physics::Rigidbody>()->SetIsKinematic(true);
  return o;
}

// Sets every plain value of the template's HeroController record on `hero` (references are the scene's).
inline void ApplyTemplateValues(HeroController& hero) {
  std::string error;
  const auto file = platform::data::ReadJsonFile(std::string(PLOVANTIX_TEST_CONTENT) + "/scenes/Loading.json", &error);
  ASSERT_TRUE(file.has_value()) << error;
  const platform::data::Json* record = nullptr;
  std::function<void(const platform::data::Json&)> find = [&](const platform::data::Json& j) {
    if (record) return;
    if (j.is_object()) {
      if (j.contains("name") && j["name"] == "Hero001" && j.contains("components")) {
        for (const auto& c : j["components"]) {
          if (c.value("type", "") == "HeroController") record = &c;
        }
        return;
      }
      for (const auto& [key, value] : j.items()) find(value);
    } else if (j.is_array()) {
      for (const auto& value : j) find(value);
    }
  };
  find(*file);
  ASSERT_NE(record, nullptr) << "the character template Hero001 has a HeroController";
  const platform::engine::ClassInfo& info = HeroController::StaticClass();
  for (const auto& [key, value] : record->items()) {
    if (key == "type" || (value.is_object() && value.contains("ref"))) continue;
    const platform::engine::FieldInfo* field = info.FindField(key);
    ASSERT_NE(field, nullptr) << key;
    ASSERT_TRUE(field->set(&hero, value)) << key;
  }
}

class HeroScene : public core::test::GameFixture {
 public:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("plovantix-runner-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    store = platform::store::SettingsStore::Open(dir.string(), core::GameIdentity::kStoreApplicationId);
    ASSERT_NE(store, nullptr);
    platform::store::SettingsStore::SetCurrent(store.get());
    core::Modules::ResetGame();
    core::Modules::gameGuide = "NO";
    core::Modules::stepGuide = 0;
    core::Modules::indexLanguage = 0;
    core::Modules::panelGameGuide = nullptr;
    core::Modules::networkManager = nullptr;
    std::string error;
    ASSERT_TRUE(e.GetSystem<platform::animation::AnimationSystem>().Library().LoadFile(
        std::string(PLOVANTIX_TEST_CONTENT) + "/animation/game.json", &error))
        << error;
    camera = e.CreateObject("Main Camera")->AddComponent<CameraController>();
    BuildRoad();
    BuildHero();
    Tick(5);  // lands on the road in the menu
    core::Modules::statusGame = core::StatusGame::play;
    hero->ReStart();
    Tick(5);
  }
  void TearDown() override {
    core::Modules::mainCharacter = nullptr;
    core::Modules::panelGameGuide = nullptr;
    platform::store::SettingsStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }

  void BuildRoad() {
    road = e.CreateObject("Road")->AddComponent<Road>();
    for (int i = 0; i < 12; ++i) {
      road->tiles.push_back(MakeBox(e, "Tile" + std::to_string(i), {0, -0.5f, -20.0f + 10.0f * static_cast<float>(i)},
                                    {16, 1, 10}, "ZOD-Terrain", true));
    }
  }

  void BuildHero() {
    root = e.CreateObject("Hero");
    root->SetActive(false);
    root->SetLayer(platform::engine::Layers::NameToLayer("ZOD-Hero"));
    root->SetPosition({0, 0.3f, 0});
    platform::engine::Object* bodyModel = e.CreateObject("Body", root);
    e.CreateObject("Head", bodyModel)->SetLocalPosition({0, 1.75f, 0});
    ray = e.CreateObject("PointCheckRay", root);
    ray->SetLocalPosition({0, 0.5f, 0});
    volume = e.CreateObject("Collider", root);
    volume->SetLayer(root->Layer());
    volume->SetLocalPosition({0, 0.9f, 0});
    volume->SetLocalScale({1, 1.8f, 1});
    volume->AddComponent<platform::physics::BoxCollider>();
    body = root->AddComponent<platform::physics::Rigidbody>();
    body->SetConstraints(platform::physics::kFreezeRotation | platform::physics::kFreezePositionZ);
    hero = root->AddComponent<HeroController>();
    ApplyTemplateValues(*hero);
    auto* animation = root->AddComponent<platform::animation::Animation>();
    animation->clipNames = {"Run", "JumpNormal", "FallNormal", "LeftNormal", "RightNormal", "DownNormal", "SideLeft", "SideRight"};
    animation->playAutomatically = false;
    hero->aniHero = animation;
    hero->pointCheckRay = ray;
    hero->myCollider = volume;
    core::Modules::mainCharacter = root;
    root->SetActive(true);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) e.Frame(kStep);
  }
  // Frames until `done` holds (checked after each frame), or -1 after `limit` frames.
  int TickUntil(const std::function<bool()>& done, int limit = 500) { return platform::test::FramesUntil(e, kStep, done, limit); }
  platform::engine::Vector3 Position() const { return root->Position(); }
  bool Idle() const { return hero->doneMoveLeftRight && hero->doneJumpHero && hero->doneBackHero && !hero->checkFalling; }
  // Settles on the ground with nothing under way (a lane change, a jump and its landing, a bounce back).
  void Settle() {
    ASSERT_GT(TickUntil([&] { return Idle() && !hero->isDown; }), 0);
    Tick(3);
  }
  void GoToLane(int lane) {
    while (hero->numberLaneOld != lane) {
      if (hero->numberLaneOld < lane) hero->MoveRight(false);
      else hero->MoveLeft(false);
      Settle();
    }
  }

  std::filesystem::path dir;
  std::unique_ptr<platform::store::SettingsStore> store;
  platform::engine::Engine e;
  CameraController* camera = nullptr;
  Road* road = nullptr;
  platform::engine::Object* root = nullptr;
  platform::engine::Object* ray = nullptr;
  platform::engine::Object* volume = nullptr;
  platform::physics::Rigidbody* body = nullptr;
  HeroController* hero = nullptr;
};

}  // namespace runner::test
