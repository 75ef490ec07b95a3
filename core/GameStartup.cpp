#include "core/GameStartup.h"

#include "core/CheckActiveMain.h"
#include "core/DebugController.h"
#include "core/ItemAddHero.h"
#include "core/ListCharacterUse.h"
#include "core/ListResourcesGame.h"
#include "core/LoadController.h"
#include "core/LoadDataGame.h"
#include "core/MessagePauseGame.h"
#include "core/MessageBonusFirst.h"
#include "core/MessageBuyKeys.h"
#include "core/MessageSaveMe.h"
#include "core/MessageTimeCount.h"
#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "core/PanelShowUseItem.h"
#include "core/RunEffectPanel.h"
#include "core/SaveLoadData.h"
#include "core/TextLoading.h"
#include "core/UpdateCountTime.h"
#include "meta/ADSController.h"
#include "meta/AllLanguages.h"
#include "meta/AutoScaleUILabel.h"
#include "meta/ButtonLanguage.h"
#include "meta/ButtonItemBuy.h"
#include "meta/BuyItemController.h"
#include "meta/ButtonBuyItem.h"
#include "meta/ButtonDownItem.h"
#include "meta/ButtonUpgradesItem.h"
#include "meta/CooldownKey.h"
#include "meta/CooldownSkis.h"
#include "meta/ChallengeController.h"
#include "meta/MessageListLanguage.h"
#include "meta/MessageRate.h"
#include "meta/MessageSetting.h"
#include "meta/ItemBonusInformation.h"
#include "meta/MissionsController.h"
#include "meta/PageOpenMysteryBox.h"
#include "meta/PageShopItems.h"
#include "meta/ProductButton.h"
#include "meta/Recorder.h"
#include "meta/SkisController.h"
#include "meta/UpgradesController.h"
#include "online/GetCountryPlayer.h"
#include "online/HeroShowcase.h"
#include "online/PageAchievement.h"
#include "online/PageHighScore.h"
#include "online/LoadListEnemy.h"
#include "runner/HighItemsController.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderClasses.h"
#include "platform/ui/UiClasses.h"
#include "runner/BarrierController.h"
#include "runner/BarrierInformation.h"
#include "runner/AddChangeMesh.h"
#include "runner/CameraController.h"
#include "runner/ChangeMeshHoverboard.h"
#include "runner/CheckUseSkis.h"
#include "runner/HeroController.h"
#include "runner/ItemInformation.h"
#include "runner/CallAniRandom.h"
#include "runner/DestroyParticle.h"
#include "runner/EffectUpScore.h"
#include "runner/MagnetController.h"
#include "runner/MoveToMagnet.h"
#include "runner/PlayParticle.h"
#include "runner/PlaySparksSkis.h"
#include "scenery/AutoDisableMe.h"
#include "scenery/ChangeImageClick.h"
#include "scenery/DisableMe.h"
#include "scenery/Gradient.h"
#include "scenery/PlayAudioOnEnable.h"
#include "scenery/RotateParticleSpeed.h"
#include "scenery/RotateQuads.h"
#include "scenery/RotateSkyBox.h"
#include "scenery/RotateZModels.h"
#include "scenery/ShadowFixed.h"
#include "track/BonusRoadDown.h"
#include "track/ChangeHeightFog.h"
#include "track/ChangeLightFence.h"
#include "track/CurvedController.h"
#include "track/CreatePoolTerrains.h"
#include "track/EnemyController.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"
#include "track/TrackCatalogue.h"

#include <cstdlib>

namespace {
// The readers check what they read; a value of a type one of them did not expect still ends start-up
// with a message naming the file, not with an uncaught exception.
template <class Load>
bool CatchingTypeErrors(const std::string& where, std::string* error, Load load) {
  try {
    return load();
  } catch (const platform::Json::exception& e) {
    if (error) *error = where + ": a value of the wrong type (" + e.what() + ")";
    return false;
  }
}
}  // namespace

bool GameStartup::LoadContent(engine::Engine& engine, const std::string& contentDir, std::string* error) {
  return CatchingTypeErrors(contentDir, error, [&] { return LoadContentFiles(engine, contentDir, error); });
}

bool GameStartup::LoadContentFiles(engine::Engine& engine, const std::string& contentDir, std::string* error) {
  if (!SaveLoadData::LoadSettings(contentDir, error)) return false;
  if (!AllLanguages::Load(contentDir, Modules::coinBonusInvite, error)) return false;
  std::string problem;
  if (!engine.GetSystem<engine::AnimationSystem>().Library().LoadFile(contentDir + "/animation/game.json", &problem)) {
    if (error) *error = contentDir + "/animation/game.json: " + problem;
    return false;
  }
  // Before any scene is built: scene data names its materials.
  if (!engine::MaterialLibrary::Shared().LoadFile(contentDir + "/render/materials.json", error)) return false;
  return true;
}

std::string GameStartup::DefaultContentDir() {
  if (const char* dir = std::getenv("PLOVANTIX_CONTENT"); dir && *dir) return dir;
  return PLOVANTIX_CONTENT_DIR;
}

void GameStartup::RegisterClasses() {
  engine::RegisterRenderClasses();
  engine::RegisterUiClasses();
  engine::RegisterClass<engine::BoxCollider>();
  engine::RegisterClass<engine::Rigidbody>();
  engine::RegisterClass<engine::Animation>();
  engine::RegisterClass<engine::Animator>();
  engine::RegisterClass<engine::ParticleSystem>();
  engine::RegisterClass<engine::AudioSource>();
  engine::RegisterClass<Modules>();
  engine::RegisterClass<LoadDataGame>();
  engine::RegisterClass<LoadController>();
  engine::RegisterClass<ListResourcesGame>();
  engine::RegisterClass<ListCharacterUse>();
  engine::RegisterClass<CheckActiveMain>();
  engine::RegisterClass<TextLoading>();
  engine::RegisterClass<DebugController>();
  engine::RegisterClass<RunEffectPanel>();
  engine::RegisterClass<PageMainGame>();
  engine::RegisterClass<PanelShowUseItem>();
  engine::RegisterClass<MessagePauseGame>();
  engine::RegisterClass<MessageTimeCount>();
  engine::RegisterClass<MessageSaveMe>();
  engine::RegisterClass<MessageBonusFirst>();
  engine::RegisterClass<MessageBuyKeys>();
  engine::RegisterClass<UpdateCountTime>();
  engine::RegisterClass<ItemAddHero>();
  engine::RegisterClass<SkisController>();
  engine::RegisterClass<MessageListLanguage>();
  engine::RegisterClass<MessageSetting>();
  engine::RegisterClass<MessageRate>();
  engine::RegisterClass<ADSController>();
  engine::RegisterClass<Recorder>();
  engine::RegisterClass<ButtonItemBuy>();
  engine::RegisterClass<MissionsController>();
  engine::RegisterClass<ChallengeController>();
  engine::RegisterClass<LoadListEnemy>();
  engine::RegisterClass<HighItemsController>();
  engine::RegisterClass<ButtonLanguage>();
  engine::RegisterClass<AutoScaleUILabel>();
  engine::RegisterClass<GetCountryPlayer>();
  engine::RegisterClass<PageAchievement>();
  engine::RegisterClass<PageHighScore>();
  engine::RegisterClass<HeroShowcase>();
  engine::RegisterClass<PageOpenMysteryBox>();
  engine::RegisterClass<ItemBonusInformation>();
  engine::RegisterClass<PageShopItems>();
  engine::RegisterClass<UpgradesController>();
  engine::RegisterClass<ButtonUpgradesItem>();
  engine::RegisterClass<BuyItemController>();
  engine::RegisterClass<ButtonBuyItem>();
  engine::RegisterClass<ButtonDownItem>();
  engine::RegisterClass<ProductButton>();
  engine::RegisterClass<CooldownKey>();
  engine::RegisterClass<CooldownSkis>();
  engine::RegisterClass<HeroController>();
  engine::RegisterClass<CameraController>();
  engine::RegisterClass<CheckUseSkis>();
  engine::RegisterClass<ChangeMeshHoverboard>();
  engine::RegisterClass<AddChangeMesh>();
  engine::RegisterClass<BarrierController>();
  engine::RegisterClass<BarrierInformation>();
  engine::RegisterClass<ItemInformation>();
  engine::RegisterClass<MagnetController>();
  engine::RegisterClass<MoveToMagnet>();
  engine::RegisterClass<PlayParticle>();
  engine::RegisterClass<DestroyParticle>();
  engine::RegisterClass<PlaySparksSkis>();
  engine::RegisterClass<EffectUpScore>();
  engine::RegisterClass<CallAniRandom>();
  engine::RegisterClass<TerrainInformation>();
  engine::RegisterClass<CreatePoolTerrains>();
  engine::RegisterClass<TerrainController>();
  engine::RegisterClass<EnemyController>();
  engine::RegisterClass<ChangeHeightFog>();
  engine::RegisterClass<BonusRoadDown>();
  engine::RegisterClass<CurvedController>();
  engine::RegisterClass<ChangeLightFence>();
  engine::RegisterClass<RotateSkyBox>();
  engine::RegisterClass<RotateQuads>();
  engine::RegisterClass<RotateZModels>();
  engine::RegisterClass<RotateParticleSpeed>();
  engine::RegisterClass<ShadowFixed>();
  engine::RegisterClass<Gradient>();
  engine::RegisterClass<PlayAudioOnEnable>();
  engine::RegisterClass<AutoDisableMe>();
  engine::RegisterClass<DisableMe>();
  engine::RegisterClass<ChangeImageClick>();
}

bool GameStartup::BuildSceneFile(engine::Engine& engine, const std::string& path, std::string* error) {
  std::string problem;
  auto file = platform::ReadJsonFile(path, &problem);
  if (!file) {
    if (error) *error = problem;
    return false;
  }
  if (!file->is_object() || !file->contains("root")) {
    if (error) *error = path + ": a scene file holds {\"root\": ..., \"survivors\": [...], \"prefabs\": {...}}";
    return false;
  }
  engine::SceneData data(engine);
  if (file->contains("prefabs")) {
    if (!(*file)["prefabs"].is_object()) {
      if (error) *error = path + ": \"prefabs\" must map names to records";
      return false;
    }
    for (auto& [name, record] : (*file)["prefabs"].items()) {
      if (!data.AddPrefab(name, record, &problem)) {
        if (error) *error = path + ": " + problem;
        return false;
      }
    }
  }
  engine::Object* root = data.Build((*file)["root"], nullptr, path, error);
  if (!root) return false;
  if (file->contains("survivors") && (*file)["survivors"].is_array()) {
    for (const auto& survivor : (*file)["survivors"]) {
      engine::Object* o = survivor.is_string() ? root->FindPath(survivor.get<std::string>()) : nullptr;
      if (!o) {
        if (error) *error = path + ": the survivor " + survivor.dump() + " names no object";
        return false;
      }
      engine.DontDestroyOnLoad(o);
    }
  }
  return true;
}

bool GameStartup::LoadTrack(engine::Engine& engine, const std::string& folder, std::string* error) {
  auto* pool = engine.FindComponentOfType<CreatePoolTerrains>(true);
  if (!pool) {
    if (error) *error = "the loading scene holds no CreatePoolTerrains for the track catalogue";
    return false;
  }
  // The templates stay hidden under the pool, which survives into the main scene with its copies.
  engine::Object* templates = engine.CreateObject("Templates", &pool->GetObject());
  templates->SetActive(false);
  engine::SceneData data(engine);
  TrackCatalogue catalogue;
  return catalogue.LoadInto(folder, data, templates, *pool, nullptr, error);
}

void GameStartup::RegisterScenes(engine::Engine& engine, const std::string& contentDir) {
  for (const char* scene : {"Loading", "MainGame"}) {
    const std::string path = contentDir + "/scenes/" + scene + ".json";
    const bool loading = std::string_view(scene) == "Loading";
    engine.RegisterScene(scene, [path, loading, contentDir](engine::Engine& e) {
      std::string error;
      bool built = CatchingTypeErrors(path, &error, [&] { return BuildSceneFile(e, path, &error); });
      if (built && loading) {
        built = CatchingTypeErrors(contentDir + "/track", &error, [&] { return LoadTrack(e, contentDir + "/track", &error); });
      }
      if (!built && sceneError.empty()) sceneError = error;
    });
  }
}
