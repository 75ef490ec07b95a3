#pragma once
// Builds scene objects from data: an object is a JSON record with a name, a layer, its placement,
// its components (by class name, with field values) and its children. A field that refers to an
// object or a component names it by a path from the root being built: {"ref": "Coins/Coin1"}; inside
// a prefab, by a path from the object that starts from the prefab ("." is that object itself).
// A record may start from a named prefab ({"prefab": "CoinLine", ...}) and override its keys.
//
//   { "name": "Crate", "layer": "Default", "position": [0, 0, 0], "rotation": [0, 90, 0],
//     "components": [ { "type": "Spinner", "degreesPerSecond": 90, "target": { "ref": "Lamps/Lamp1" } } ],
//     "children": [ { "name": "Lamps", "children": [ { "name": "Lamp1" } ] } ] }
//
// Everything is built hidden and shown at the end, so components wake up with their fields set.
// A bad record builds nothing and says where it is and what is wrong. Objects nest at most 64 deep.

#include "platform/data/Json.h"

#include <map>
#include <string>
#include <vector>

namespace platform::engine {

class Engine;
class Object;

class SceneData {
 public:
  explicit SceneData(Engine& engine) : engine(engine) {}

  // Builds `record` under `parent` (nullptr: a root). `where` names the source in messages (a file name).
  Object* Build(const data::Json& record, Object* parent, const std::string& where, std::string* error);

  // Named records that others start from with "prefab".
  bool AddPrefab(const std::string& name, const data::Json& record, std::string* error);
  bool HasPrefab(const std::string& name) const { return prefabs.count(name) > 0; }

 private:
  struct PendingReference;
  struct ExpandedRecord;
  bool Expand(const data::Json& record, ExpandedRecord& out, int depth, std::string& error) const;
  // Builds one record hidden; `wantActive` says whether it is to be shown once everything exists.
  Object* BuildObject(const data::Json& record, Object* parent, const std::string& path,
                      const std::string& refBase, std::vector<PendingReference>& references, bool& wantActive,
                      int depth, std::string& error);

  Engine& engine;
  std::map<std::string, data::Json> prefabs;
};

}  // namespace platform::engine
