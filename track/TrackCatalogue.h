#pragma once
// The track catalogue as data: reads every content/track/*.json (in name order), registers their
// prefabs with a SceneData, builds each segment template hidden under a parent object, checks the
// catalogue and hands it to the pool builder and the track controller.
//
// A file holds any of three lists:
//   { "theme": "city",                                  the theme of this file's segments
//     "prefabs":  { "Ground": { ...record... }, ... },  records that segments start from
//     "segments": [ { "prefab": "Road20", "name": "C01", "components": [ { "type": "TerrainInformation", ... } ] } ],
//     "scenes":   [ { "name": "City", "theme": "city", "kind": "normal", "codes": ["C01", ...] } ] }
// Scene indices follow the order of the scenes over all files. A bad file loads nothing and the
// message names the file, the entry and the problem.

#include <map>
#include <string>
#include <vector>

namespace platform::engine {
class Engine;
class Object;
class SceneData;
}  // namespace platform::engine

namespace track {
class CreatePoolTerrains;
class TerrainController;

class TrackCatalogue {
 public:
  struct Scene {
    std::string name;
    std::string theme;
    bool bonus = false;               // run backward first, entered from the bonus road
    std::vector<std::string> codes;   // the road in order
    std::string file;                 // where it was read, for messages
  };
  struct Segment {
    platform::engine::Object* object = nullptr; // the hidden template
    std::string theme;
    std::string file;
  };

  // Reads and checks the folder; on success every template exists hidden under `parent`. On failure
  // nothing is left under `parent`, the call returns false and `error` says file, entry and problem.
  // `maxShowTerrainFront` is the track's count of segments on show, which a scene's road must exceed.
  bool Load(const std::string& folder, platform::engine::SceneData& data, platform::engine::Object* parent, std::string* error,
            int maxShowTerrainFront = 4);

  void FillPool(CreatePoolTerrains& pool) const;     // listTypeTerrain and listSceneTerrain
  void FillTrack(TerrainController& track) const;    // listIndexScenesNormal and listIndexScenesBonus

  // Start-up in one call: loads, then fills the pool and (when given) the track.
  bool LoadInto(const std::string& folder, platform::engine::SceneData& data, platform::engine::Object* parent, CreatePoolTerrains& pool,
                TerrainController* track, std::string* error);

  const std::vector<Scene>& Scenes() const { return scenes; }
  const std::vector<Segment>& Segments() const { return segments; }
  const Segment* FindSegment(const std::string& code) const;
  std::vector<int> NormalScenes() const;
  std::vector<int> BonusScenes() const;

 private:
  void Clear();

  std::vector<Segment> segments;           // in file order, then entry order
  std::map<std::string, size_t> byCode;    // code -> index into segments
  std::vector<Scene> scenes;               // the position is the scene index
};
}  // namespace track
