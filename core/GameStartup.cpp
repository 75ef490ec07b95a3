/*
 * Prepares the engine in separate steps: reading the content files, registering component classes
 * by name, and registering one builder for each of the two scenes. A builder runs when the engine
 * builds its scene, so the content and the classes must be in place by then. Loaders report
 * failure as false plus a message through an optional error pointer. A scene builder has no return
 * value, so it leaves its message in the static sceneError instead.
 */
#include "core/GameStartup.h"

#include "assets/RegisterGameAssets.h"
#include "core/Modules.h"
#include "core/RegisterCoreClasses.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "meta/RegisterMetaClasses.h"
#include "online/RegisterOnlineClasses.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderClasses.h"
#include "platform/ui/UiClasses.h"
#include "runner/RegisterRunnerClasses.h"
#include "scenery/RegisterSceneryClasses.h"
#include "track/CreatePoolTerrains.h"
#include "track/RegisterTrackClasses.h"
#include "track/TrackCatalogue.h"

#include <cstdlib>
#include <string_view>

namespace core {
namespace {
// The readers check what they read; a value of a type one of them did not expect still ends start-up
// with a message naming the file, not with an uncaught exception.
template <class Load>
bool CatchingTypeErrors(const std::string& where, std::string* error, Load load) {
  try {
    // Only JSON exceptions are turned into a message here; any other kind passes through to the
    // caller.
    return load();
  } catch (const platform::data::Json::exception& e) {
    if (error) *error = where + ": a value of the wrong type (" + e.what() + ")";
    return false;
  }
}
}  // namespace

bool GameStartup::LoadContent(platform::engine::Engine& engine, const std::string& contentDir, std::string* error) {
  return CatchingTypeErrors(contentDir, error, [&] { return LoadContentFiles(engine, contentDir, error); });
}

bool GameStartup::LoadContentFiles(platform::engine::Engine& engine, const std::string& contentDir, std::string* error) {
  if (!SaveLoadData::LoadSettings(contentDir, error)) return false;
  if (!meta::AllLanguages::Load(contentDir, Modules::coinBonusInvite, error)) return false;
  std::string problem;
  if (!engine.GetSystem<platform::animation::AnimationSystem>().Library().LoadFile(contentDir + "/animation/game.json", &problem)) {
    // The path goes in front of the reader's own message, so the caller learns which file failed.
    if (error) *error = contentDir + "/animation/game.json: " + problem;
    return false;
  }
  // Before any scene is built: scene data names its materials.
  if (!platform::render::MaterialLibrary::Shared().LoadFile(contentDir + "/render/materials.json", error)) return false;
  return true;
}

std::string GameStartup::DefaultContentDir() {
  // An empty variable counts as unset, because *dir tests its first character; the compiled-in
  // folder is used then.
  if (const char* dir = std::getenv("PLOVANTIX_CONTENT"); dir && *dir) return dir;
  return PLOVANTIX_CONTENT_DIR;
}

void GameStartup::RegisterClasses() {
  // The engine's components that scene data names.
  platform::render::RegisterRenderClasses();
  platform::ui::RegisterUiClasses();
  platform::engine::RegisterClass<platform::physics::BoxCollider>();
  platform::engine::RegisterClass<platform::physics::Rigidbody>();
  platform::engine::RegisterClass<platform::animation::Animation>();
  platform::engine::RegisterClass<platform::animation::Animator>();
  platform::engine::RegisterClass<platform::particles::ParticleSystem>();
  platform::engine::RegisterClass<platform::audio::AudioSource>();
  // Each game folder registers its own.
  RegisterCoreClasses();
  runner::RegisterRunnerClasses();
  track::RegisterTrackClasses();
  online::RegisterOnlineClasses();
  meta::RegisterMetaClasses();
  scenery::RegisterSceneryClasses();
  // What else scene data names: the layers, models and pictures.
  assets::RegisterGameAssets();
}

bool GameStartup::BuildSceneFile(platform::engine::Engine& engine, const std::string& path, std::string* error) {
  std::string problem;
  auto file = platform::data::ReadJsonFile(path, &problem);
  if (!file) {
    if (error) *error = problem;
    return false;
  }
  // Only "root" is required. "survivors" and "prefabs" may be left out, and each is looked at only
  // after a contains() check.
  if (!file->is_object() || !file->contains("root")) {
    if (error) *error = path + ": a scene file holds {\"root\": ..., \"survivors\": [...], \"prefabs\": {...}}";
    return false;
  }
  platform::engine::SceneData data(engine);
  if (file->contains("prefabs")) {
    if (!(*file)["prefabs"].is_object()) {
      if (error) *error = path + ": \"prefabs\" must map names to records";
      return false;
    }
    // Prefabs go in before the root is built, so that the records under the root can refer to them
    // by name. The first bad one ends the build.
    for (auto& [name, record] : (*file)["prefabs"].items()) {
      if (!data.AddPrefab(name, record, &problem)) {
        if (error) *error = path + ": " + problem;
        return false;
      }
    }
  }
  platform::engine::Object* root = data.Build((*file)["root"], nullptr, path, error);
  if (!root) return false;
  if (file->contains("survivors") && (*file)["survivors"].is_array()) {
    for (const auto& survivor : (*file)["survivors"]) {
      // Paths are looked up from the scene's root. An entry that is not a string is treated like a
      // path that finds nothing, and both stop the build with the entry quoted in the message.
      platform::engine::Object* o = survivor.is_string() ? root->FindPath(survivor.get<std::string>()) : nullptr;
      if (!o) {
        if (error) *error = path + ": the survivor " + survivor.dump() + " names no object";
        return false;
      }
      // Keeps the object when the next scene replaces this one; the track pool and the character
      // templates depend on this kind of survival.
      engine.DontDestroyOnLoad(o);
    }
  }
  return true;
}

bool GameStartup::LoadTrack(platform::engine::Engine& engine, const std::string& folder, std::string* error) {
  // The pool comes from the loading scene itself, so this must run after that scene's file has
  // been built.
  auto* pool = engine.FindComponentOfType<track::CreatePoolTerrains>(true);
  if (!pool) {
    if (error) *error = "the loading scene holds no CreatePoolTerrains for the track catalogue";
    return false;
  }
  // The templates stay hidden under the pool, which survives into the main scene with its copies.
  platform::engine::Object* templates = engine.CreateObject("Templates", &pool->GetObject());
  templates->SetActive(false);
  platform::engine::SceneData data(engine);
  track::TrackCatalogue catalogue;
  // The scene data, the templates' parent and the pool are all handed to the catalogue, which
  // fills them from the folder; the catalogue object itself lives only for this call.
  return catalogue.LoadInto(folder, data, templates, *pool, nullptr, error);
}

void GameStartup::RegisterScenes(platform::engine::Engine& engine, const std::string& contentDir) {
  for (const char* scene : {"Loading", "MainGame"}) {
    const std::string path = contentDir + "/scenes/" + scene + ".json";
    // The string_view compares the characters; comparing the two const char pointers directly
    // would compare addresses.
    const bool loading = std::string_view(scene) == "Loading";
    // The builder outlives this loop, so it captures its strings by value; references to path or
    // contentDir would dangle.
    engine.RegisterScene(scene, [path, loading, contentDir](platform::engine::Engine& e) {
      std::string error;
      bool built = CatchingTypeErrors(path, &error, [&] { return BuildSceneFile(e, path, &error); });
      // The track is read only for "Loading" and only once its file has been built, since
      // LoadTrack needs the pool from it. "MainGame" gets no second load.
      if (built && loading) {
        built = CatchingTypeErrors(contentDir + "/track", &error, [&] { return LoadTrack(e, contentDir + "/track", &error); });
      }
      // The first failure is kept: a later one, often a consequence of it, does not overwrite the
      // message.
      if (!built && sceneError.empty()) sceneError = error;
    });
  }
}
}  // namespace core
