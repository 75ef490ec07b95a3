/*
 * Reads segments and scenes from the JSON files of a folder, checks them and hands them to the
 * segment pool and the track controller. Load works in passes because each needs the one before:
 * the shape of the files, the prefabs of every file, the segments built as hidden objects, the
 * scenes, and last the rules that tie scenes to segments. The first problem found empties the
 * catalogue and is reported through the error text. LoadInto passes the results on only when the
 * whole load has succeeded.
 */
#include "track/TrackCatalogue.h"

#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "runner/ItemInformation.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace track {
namespace {

// Turns a misspelt key into an error instead of letting it be ignored. The first key that is not
// known comes back in unknown, which is left alone on success.
bool OnlyKeys(const platform::data::Json& record, std::initializer_list<const char*> known, std::string& unknown) {
  for (const auto& item : record.items()) {
    const std::string& key = item.key();
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
      unknown = key;
      return false;
    }
  }
  return true;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

// The catalogue owns the template objects, so they are destroyed before their records go. byCode
// holds positions in segments, so the two have to be emptied together.
void TrackCatalogue::Clear() {
  for (const Segment& s : segments) {
    if (s.object) s.object->GetEngine().DestroyImmediate(s.object);
  }
  segments.clear();
  byCode.clear();
  scenes.clear();
}

// The result points into the segments vector, so it is good only until the next Load or Clear.
const TrackCatalogue::Segment* TrackCatalogue::FindSegment(const std::string& code) const {
  auto it = byCode.find(code);
  return it == byCode.end() ? nullptr : &segments[it->second];
}

// Gives positions in the full scene list: for scenes normal, bonus, normal the result is 0 and 2.
std::vector<int> TrackCatalogue::NormalScenes() const {
  std::vector<int> out;
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (!scenes[i].bonus) out.push_back(static_cast<int>(i));
  }
  return out;
}

std::vector<int> TrackCatalogue::BonusScenes() const {
  std::vector<int> out;
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i].bonus) out.push_back(static_cast<int>(i));
  }
  return out;
}

bool TrackCatalogue::Load(const std::string& folder, platform::engine::SceneData& data, platform::engine::Object* parent,
                          std::string* error, int maxShowTerrainFront) {
  Clear();
  std::string problem;
  // Drops the segments and scenes gathered so far, so a failed load leaves no partial catalogue.
  // The message is a finished copy by the time Clear runs, so callers may build it from segment
  // records.
  auto fail = [&](std::string message) {
    Clear();
    if (error) *error = std::move(message);
    return false;
  };

  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) return fail(folder + ": cannot list the folder (" + ec.message() + ")");
  // A folder is listed in no particular order, and scene numbers follow the order of reading.
  // Sorting keeps the index of each scene the same from run to run.
  std::sort(files.begin(), files.end());
  if (files.empty()) return fail(folder + ": no track catalogue files (*.json)");

  struct File {
    std::string name;
    platform::data::Json json;
  };
  std::vector<File> loaded;
  for (const auto& path : files) {
    const std::string name = path.string();
    auto json = platform::data::ReadJsonFile(name, &problem);
    if (!json) return fail(problem);
    if (!json->is_object()) return fail(name + ": the file must hold one JSON object");
    std::string unknown;
    if (!OnlyKeys(*json, {"theme", "prefabs", "segments", "scenes"}, unknown)) {
      return fail(name + ": unknown key \"" + unknown + "\"");
    }
    if (json->contains("theme") && !(*json)["theme"].is_string()) return fail(name + ": \"theme\" must be a text");
    if (json->contains("prefabs") && !(*json)["prefabs"].is_object()) {
      return fail(name + ": \"prefabs\" must map names to records");
    }
    for (const char* list : {"segments", "scenes"}) {
      if (json->contains(list) && !(*json)[list].is_array()) return fail(name + ": \"" + list + "\" must be a list");
    }
    loaded.push_back({name, std::move(*json)});
  }

  // Prefabs first, from every file, so a segment may start from a prefab of another file.
  std::map<std::string, std::string> prefabFile;
  for (const File& f : loaded) {
    if (!f.json.contains("prefabs")) continue;
    for (const auto& [name, record] : f.json["prefabs"].items()) {
      // emplace keeps the first entry, so for a repeated name it->second is the file that gave the
      // prefab first.
      auto [it, fresh] = prefabFile.emplace(name, f.name);
      if (!fresh) return fail(f.name + ": prefab " + Quoted(name) + ": already given in " + it->second);
      if (!data.AddPrefab(name, record, &problem)) return fail(f.name + ": " + problem);
    }
  }

  for (const File& f : loaded) {
    if (!f.json.contains("segments")) continue;
    const std::string theme = f.json.value("theme", "");
    const auto& list = f.json["segments"];
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string entry = f.name + ": segment " + std::to_string(i + 1);
      if (!list[i].is_object()) return fail(entry + ": a segment must be an object record");
      platform::data::Json record = list[i];
      record["active"] = false;  // templates stay hidden: only their pooled copies are ever shown
      platform::engine::Object* built = data.Build(record, parent, entry, &problem);
      if (!built) return fail(problem);
      // Recorded before the checks below, so that when one of them fails Clear finds the new
      // object and destroys it too.
      segments.push_back({built, theme, f.name});
      const std::string named = entry + " (" + built->Name() + ")";
      auto* info = built->GetComponent<TerrainInformation>();
      if (!info) return fail(named + ": its root carries no TerrainInformation");
      if (info->codeTerrain.empty()) return fail(named + ": the code is empty");
      // Written as a negation so that a NaN length is refused along with zero and negative ones.
      if (!(info->lengthTerrain > 0)) return fail(named + ": the length must be positive");
      if (info->percentRan < 0 || info->percentRan > 100) {
        return fail(named + ": percentRan " + std::to_string(info->percentRan) + " is outside 0..100");
      }
      // Codes are unique across all files, since scenes refer to segments by code alone.
      auto [it, fresh] = byCode.emplace(info->codeTerrain, segments.size() - 1);
      if (!fresh) {
        return fail(named + ": the code " + info->codeTerrain + " is already the code of a segment of " +
                    segments[it->second].file);
      }
    }
  }

  for (const File& f : loaded) {
    if (!f.json.contains("scenes")) continue;
    const auto& list = f.json["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& s = list[i];
      // The number runs on over all files and equals the scene's final index: after a first file
      // with 3 scenes, the next file begins at scene 3.
      std::string entry = f.name + ": scene " + std::to_string(scenes.size());
      if (!s.is_object()) return fail(entry + ": a scene must be an object");
      if (s.contains("name") && s["name"].is_string()) entry += " (" + s["name"].get<std::string>() + ")";
      std::string unknown;
      if (!OnlyKeys(s, {"name", "theme", "kind", "codes"}, unknown)) return fail(entry + ": unknown key \"" + unknown + "\"");
      Scene scene;
      scene.file = f.name;
      if (!s.contains("name") || !s["name"].is_string()) return fail(entry + ": \"name\" must be a text");
      scene.name = s["name"].get<std::string>();
      if (s.contains("theme") && !s["theme"].is_string()) return fail(entry + ": \"theme\" must be a text");
      scene.theme = s.value("theme", "");
      // A kind that is missing or not a text becomes empty and is refused by the next check.
      const std::string kind = s.contains("kind") && s["kind"].is_string() ? s["kind"].get<std::string>() : "";
      if (kind != "normal" && kind != "bonus") return fail(entry + ": \"kind\" must be \"normal\" or \"bonus\"");
      scene.bonus = kind == "bonus";
      if (!s.contains("codes") || !s["codes"].is_array()) return fail(entry + ": \"codes\" must be a list of codes");
      for (const auto& c : s["codes"]) {
        if (!c.is_string()) return fail(entry + ": every code must be a text, not " + c.dump());
        scene.codes.push_back(c.get<std::string>());
      }
      scenes.push_back(std::move(scene));
    }
  }

  // The road rules: every code has its segment, variants come from the same road, and the road is
  // long enough that the segments on show never need every copy of a code at once.
  for (size_t i = 0; i < scenes.size(); ++i) {
    const Scene& scene = scenes[i];
    const std::string entry = scene.file + ": scene " + std::to_string(i) + " (" + scene.name + ")";
    const std::set<std::string> onRoad(scene.codes.begin(), scene.codes.end());
    std::set<std::string> borrowed;
    for (const std::string& code : scene.codes) {
      const Segment* segment = FindSegment(code);
      if (!segment) return fail(entry + ": the code " + code + " has no segment");
      // The component is certain to be there, because a segment without one has already been
      // refused.
      for (const std::string& variant : segment->object->GetComponent<TerrainInformation>()->listTerrainRan) {
        if (!FindSegment(variant)) return fail(entry + ": the variant " + variant + " of " + code + " has no segment");
        if (!onRoad.count(variant)) {
          return fail(entry + ": the variant " + variant + " of " + code + " is not on this scene's road");
        }
        borrowed.insert(variant);
      }
    }
    // With 4 in front, a normal scene whose codes name 2 different variants needs more than 4 + 2,
    // so at least 7 codes; a bonus scene needs 8. A variant named by several codes counts once. A
    // negative front count becomes 0 before the cast, which would otherwise turn it into a huge
    // number.
    const size_t shown = static_cast<size_t>(std::max(0, maxShowTerrainFront)) + (scene.bonus ? 1 : 0);
    if (scene.codes.size() <= shown + borrowed.size()) {
      return fail(entry + ": the road has " + std::to_string(scene.codes.size()) + " codes; it needs more than " +
                  std::to_string(shown) + " on show plus " + std::to_string(borrowed.size()) + " variants to borrow");
    }
  }
  const std::vector<int> normal = NormalScenes();
  // The track can be asked for a normal scene different from the current one, which takes at least
  // two.
  if (normal.size() < 2) {
    return fail(folder + ": the catalogue needs at least two normal scenes, it has " + std::to_string(normal.size()));
  }
  // Only a catalogue without bonus scenes needs this search: an entry to the bonus road would then
  // have no scene to lead to.
  if (BonusScenes().empty()) {
    for (const Segment& s : segments) {
      std::vector<runner::ItemInformation*> items;
      s.object->GetComponentsInChildren(items, true);
      for (const runner::ItemInformation* item : items) {
        if (item->typeItem == core::TypeItems::roadBonus) {
          return fail(s.file + ": segment " + s.object->Name() + ": a bonus-road entry, but no scene is a bonus scene");
        }
      }
    }
  }
  return true;
}

// The pool gets the template pointers while the catalogue goes on owning the objects. Another Load
// or Clear destroys them, so the pool must be filled again afterwards.
void TrackCatalogue::FillPool(CreatePoolTerrains& pool) const {
  pool.listTypeTerrain.clear();
  for (const Segment& s : segments) pool.listTypeTerrain.push_back(s.object);
  pool.listSceneTerrain.clear();
  for (const Scene& s : scenes) pool.listSceneTerrain.emplace_back(s.codes);
  pool.listIndexScenesNormal = NormalScenes();
  pool.listIndexScenesBonus = BonusScenes();
}

// These are the same indices the pool receives, so both must be filled from the same load to agree
// on scene numbers.
void TrackCatalogue::FillTrack(TerrainController& track) const {
  track.listIndexScenesNormal = NormalScenes();
  track.listIndexScenesBonus = BonusScenes();
}

// track may be null: the road length is then checked for 4 segments in front and only the pool is
// filled. Otherwise the track's own front count is used, so it must be set before this call.
bool TrackCatalogue::LoadInto(const std::string& folder, platform::engine::SceneData& data, platform::engine::Object* parent,
                              CreatePoolTerrains& pool, TerrainController* track, std::string* error) {
  if (!Load(folder, data, parent, error, track ? track->maxShowTerrainFront : 4)) return false;
  FillPool(pool);
  if (track) FillTrack(*track);
  return true;
}
}  // namespace track
