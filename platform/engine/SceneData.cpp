/*
 * Turns JSON records into scene objects in two passes. BuildObject first applies prefabs through
 * Expand, creates the object inactive, adds its components and fields, then recurses into its
 * children, queueing reference fields on the way. Once the whole tree stands, Build resolves the
 * queue by path and only then sets the root's active state. Errors travel back as text with a
 * nullptr result, and a failed build destroys the objects it made.
 */
#include "platform/engine/SceneData.h"

#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Layers.h"

namespace platform::engine {

// A reference is kept until the tree is complete because its target may be built later, such as a
// sibling further down the list. The pointers own nothing and are used only within one Build call.
struct SceneData::PendingReference {
  Component* component = nullptr;
  const FieldInfo* field = nullptr;
  std::string target;   // path from the built root
  std::string where;    // for messages
};

// A record with its prefabs applied, as pointers into the records: nothing below it is copied.
struct SceneData::ExpandedRecord {
  // A value of the wrong type is kept, not refused, because Merge has no way to report it;
  // BuildObject turns it into an error.
  struct List {
    bool present = false;
    const data::Json* notList = nullptr;  // the value when it is not a list
    std::vector<const data::Json*> items;
  };
  // The input record and the prefabs map must stay unchanged while these pointers are in use.
  std::map<std::string, const data::Json*, std::less<>> keys;  // every key but the two lists
  List children, components;

  const data::Json* Find(std::string_view key) const {
    auto it = keys.find(key);
    return it == keys.end() ? nullptr : it->second;
  }
  // Keys of a later record replace earlier ones; its children and components are added to a list.
  void Merge(const std::string& key, const data::Json& value) {
    List* list = key == "children" ? &children : key == "components" ? &components : nullptr;
    if (!list) {
      keys[key] = &value;
      return;
    }
    // A list after a list is appended, so a prefab with components [A] and a record with [B] give
    // [A, B]. In the other cases the new value starts over and the older one is dropped.
    if (!(value.is_array() && list->present && !list->notList)) {
      list->present = true;
      list->items.clear();
      list->notList = value.is_array() ? nullptr : &value;
    }
    if (value.is_array()) {
      for (const auto& item : value) list->items.push_back(&item);
    }
  }
};

namespace {
constexpr int kMaxPrefabDepth = 16;
constexpr int kMaxObjectDepth = 64;  // objects inside objects; building recurses once per level

bool IsReference(const data::Json& v) { return v.is_object() && v.contains("ref") && v["ref"].is_string(); }
}  // namespace

bool SceneData::AddPrefab(const std::string& name, const data::Json& record, std::string* error) {
  if (!record.is_object()) {
    if (error) *error = "prefab '" + name + "' is not an object record";
    return false;
  }
  // Replaces a prefab of the same name. Prefabs it starts from are looked up only in Expand, so
  // they can be added later.
  prefabs[name] = record;
  return true;
}

bool SceneData::Expand(const data::Json& record, ExpandedRecord& out, int depth, std::string& error) const {
  if (!record.is_object()) {
    error = "an object record must be a JSON object";
    return false;
  }
  if (record.contains("prefab")) {
    if (depth > kMaxPrefabDepth) {
      error = "prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) + " (a prefab that starts from itself?)";
      return false;
    }
    if (!record["prefab"].is_string()) {
      error = "\"prefab\" must name a prefab";
      return false;
    }
    const std::string& name = record["prefab"].get_ref<const std::string&>();
    auto it = prefabs.find(name);
    if (it == prefabs.end()) {
      error = "no prefab is named '" + name + "'";
      return false;
    }
    // The prefab goes in first so that this record's own keys, merged afterwards, win over it.
    if (!Expand(it->second, out, depth + 1, error)) {
      error = "prefab '" + name + "': " + error;
      return false;
    }
  }
  for (auto& [key, value] : record.items()) {
    if (key != "prefab") out.Merge(key, value);
  }
  return true;
}

Object* SceneData::Build(const data::Json& record, Object* parent, const std::string& where, std::string* error) {
  std::vector<PendingReference> references;
  std::string problem;
  bool show = true;
  Object* root = BuildObject(record, parent, "", "", references, show, 0, problem);
  if (root) {
    for (const auto& r : references) {
      Object* target = r.target.empty() || r.target == "." ? root : root->FindPath(r.target);
      if (!target) {
        problem = r.where + ": the reference '" + r.target + "' names no object";
        break;
      }
      if (!r.field->assign(r.component, target)) {
        problem = r.where + ": '" + r.target + "' has no component that fits";
        break;
      }
    }
  }
  // A failed BuildObject has set problem and destroyed its objects, so only a failed reference
  // leaves a root to remove. Each nullptr from BuildObject must come with a message, or the code
  // below would use a null root.
  if (!problem.empty()) {
    if (root) engine.DestroyImmediate(root);
    if (error) *error = where + ": " + problem;
    return nullptr;
  }
  root->SetActive(show);
  return root;
}

// path is the parent's path including the root's name, and empty for the root; refBase is the
// prefix for references, without the root's name. wantActive is only reported back, so the caller
// can apply it when the object is complete.
Object* SceneData::BuildObject(const data::Json& input, Object* parent, const std::string& path,
                               const std::string& refBase, std::vector<PendingReference>& references, bool& wantActive,
                               int depth, std::string& error) {
  const std::string where = path.empty() ? std::string("the root") : "'" + path + "'";
  if (depth > kMaxObjectDepth) {
    error = where + ": objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels";
    return nullptr;
  }
  ExpandedRecord record;
  if (!Expand(input, record, 0, error)) {
    error = where + ": " + error;
    return nullptr;
  }
  const data::Json* nameValue = record.Find("name");
  const std::string name = nameValue && nameValue->is_string() ? nameValue->get<std::string>() : "Object";
  const std::string here = path.empty() ? name : path + "/" + name;
  // References inside a prefab are relative to the object that starts from the prefab.
  const size_t cut = here.find('/');
  // Reference paths leave out the root's name: "Level/Coins/Coin1" becomes "Coins/Coin1", and the
  // root itself becomes empty.
  const std::string fromRoot = cut == std::string::npos ? std::string() : here.substr(cut + 1);
  // input is tested because Expand leaves the prefab key out of record. With the base "Coins", a
  // reference to "Coin1" becomes "Coins/Coin1" and "." becomes "Coins".
  const std::string base = input.is_object() && input.contains("prefab") ? fromRoot : refBase;
  auto target = [&base](const std::string& ref) {
    if (base.empty()) return ref;
    return ref.empty() || ref == "." ? base : base + "/" + ref;
  };
  auto fail = [&](const std::string& problem) -> Object* {
    error = "'" + here + "': " + problem;
    return nullptr;
  };
  const data::Json* active = record.Find("active");
  if (active && !active->is_boolean()) return fail("\"active\" must be true or false");
  wantActive = active ? active->get<bool>() : true;
  // Checked before the object is created, so a misspelled key needs no clean-up.
  for (const auto& entry : record.keys) {
    const std::string& key = entry.first;
    static const char* known[] = {"name", "active", "layer", "position", "rotation", "scale"};
    if (std::none_of(std::begin(known), std::end(known), [&key](const char* n) { return key == n; })) {
      return fail("unknown key \"" + key + "\"");
    }
  }
  Object* o = engine.CreateObject(name, parent);
  // Built hidden: components wake up only once their fields are set and the whole record exists.
  o->SetActive(false);
  // From here on errors go through undo instead of fail, or the half-built object would stay in
  // the scene.
  auto undo = [&](const std::string& problem) -> Object* {
    engine.DestroyImmediate(o);
    return fail(problem);
  };
  if (const data::Json* layerValue = record.Find("layer")) {
    // Layers are given by name only; a number takes the -1 and is refused.
    const int layer = layerValue->is_string() ? Layers::NameToLayer(layerValue->get<std::string>()) : -1;
    if (layer < 0) return undo("unknown layer " + layerValue->dump());
    o->SetLayer(layer);
  }
  Vector3 v;
  if (const data::Json* position = record.Find("position")) {
    if (!FieldTraits<Vector3>::FromJson(*position, v)) return undo("\"position\" must be [x, y, z]");
    o->SetLocalPosition(v);
  }
  if (const data::Json* rotation = record.Find("rotation")) {
    if (!FieldTraits<Vector3>::FromJson(*rotation, v)) return undo("\"rotation\" must be [x, y, z] in degrees");
    o->SetLocalEulerAngles(v);
  }
  if (const data::Json* scale = record.Find("scale")) {
    if (!FieldTraits<Vector3>::FromJson(*scale, v)) return undo("\"scale\" must be [x, y, z]");
    o->SetLocalScale(v);
  }
  if (record.components.present) {
    if (record.components.notList) return undo("\"components\" must be a list");
    for (const data::Json* entryPointer : record.components.items) {
      const data::Json& entry = *entryPointer;
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        return undo("a component needs a \"type\"");
      }
      const std::string type = entry["type"].get<std::string>();
      const ClassInfo* info = ClassInfo::Find(type);
      if (!info) return undo("no component class is named " + type);
      std::unique_ptr<Component> made = info->Create();
      if (!made) return undo(type + " cannot be made from data");
      // The object owns the component from here; c serves to fill its fields and is kept in queued
      // references.
      Component* c = o->AddComponentInstance(std::move(made));
      for (auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
          if (!value.is_boolean()) return undo(type + ": \"enabled\" must be true or false");
          c->SetEnabled(value.get<bool>());
          continue;
        }
        const FieldInfo* field = info->FindField(key);
        if (!field) return undo(type + " has no field " + key);
        // Lists queue one entry per item, in order, so Build calls assign once for each. A null
        // value queues nothing and leaves the field as it was made.
        if (field->isReference) {
          const std::string where = "'" + here + "': " + type + "." + key;
          if (IsReference(value)) {
            references.push_back({c, field, target(value["ref"].get<std::string>()), where});
          } else if (value.is_array()) {
            for (const auto& item : value) {
              if (!IsReference(item)) return undo(type + "." + key + ": every entry must be {\"ref\": PATH}");
              references.push_back({c, field, target(item["ref"].get<std::string>()), where});
            }
          } else if (!value.is_null()) {
            return undo(type + "." + key + " must be {\"ref\": PATH}");
          }
          continue;
        }
        if (field->isStatic) return undo(type + "." + key + " is shared by the whole game, not set per object");
        // A field without a setter and a value that its setter refuses end in the same message.
        if (!field->set || !field->set(c, value)) return undo(type + "." + key + ": " + value.dump() + " does not fit");
      }
    }
  }
  if (record.children.present) {
    if (record.children.notList) return undo("\"children\" must be a list");
    for (const data::Json* child : record.children.items) {
      bool childActive = true;
      Object* built = BuildObject(*child, o, here, base, references, childActive, depth + 1, error);
      if (!built) {
        // error already says where the problem is, so it goes up unchanged.
        engine.DestroyImmediate(o);
        return nullptr;
      }
      // The root is still inactive here and is switched last, in Build.
      built->SetActive(childActive);
    }
  }
  return o;
}

}  // namespace platform::engine
