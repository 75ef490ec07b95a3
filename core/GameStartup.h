#pragma once
// What the executables do before the first frame: load the game's data (scrambling settings, the
// language tables, clips), make every component class known by name (the engine's, then each game
// folder's Register...Classes) with the game's layers, models and pictures, and register the scenes
// "Loading" and "MainGame", which are built from the scene files under content/scenes/.

#include <string>

namespace platform::engine {
class Engine;
}  // namespace platform::engine

namespace core {
class GameStartup {
 public:
  // Loads the data files; false with a message naming the file and the problem.
  static bool LoadContent(platform::engine::Engine& engine, const std::string& contentDir, std::string* error);
  static void RegisterClasses();  // the component classes, layers, models and pictures scene data names; again is harmless
  static void RegisterScenes(platform::engine::Engine& engine, const std::string& contentDir);
  static std::string DefaultContentDir();  // $PLOVANTIX_CONTENT, else the source tree's content folder

  // The first scene file that could not be built ("" when all could): start-up stops on it.
  static inline std::string sceneError;

  // Builds a scene file: {"root": record, "survivors": [paths], "prefabs": {name: record}}.
  // Reads the track catalogue under `folder` into the loading scene's pool builder.
  static bool LoadTrack(platform::engine::Engine& engine, const std::string& folder, std::string* error);

  static bool BuildSceneFile(platform::engine::Engine& engine, const std::string& path, std::string* error);

 private:
  static bool LoadContentFiles(platform::engine::Engine& engine, const std::string& contentDir, std::string* error);
};
}  // namespace core
