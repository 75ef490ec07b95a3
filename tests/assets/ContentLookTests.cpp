/*
 * Loads every .json document under the content folder and checks what its MeshRenderer records
 * name against the mesh and material libraries. The fixture's SetUp runs again for each test: it
 * registers the models, loads the materials, then parses the documents and flattens their
 * renderers into one list, each with the path of its object. Two tests walk that list. The third
 * looks two objects up by name in the parsed documents and follows their material names into the
 * library.
 */
#include "assets/GameModels.h"
#include "platform/data/Json.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assets::test {
namespace {

using platform::data::Json;

const std::string kContent = PLOVANTIX_TEST_CONTENT;

struct RendererUse {
  std::string file;
  std::string object;
  Json record;
  bool hasCollider = false;     // on the same object
  std::string objectName;
};

// Every MeshRenderer record in a document, with the object that carries it.
void CollectRenderers(const Json& j, const std::string& file, const std::string& path, std::vector<RendererUse>& out) {
  // An array has no name of its own, so its elements keep the path of the object around it.
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) CollectRenderers(j[i], file, path, out);
    return;
  }
  if (!j.is_object()) return;
  const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  // Only a named object lengthens the path: "Look" inside "Player" gives "/Player/Look", while an
  // unnamed object between them adds nothing.
  const std::string here = name.empty() ? path : path + "/" + name;
  if (j.contains("components") && j["components"].is_array()) {
    // Two passes, because a BoxCollider may stand after the MeshRenderer in the list and the flag
    // must be final before a record is stored.
    bool collider = false;
    for (const auto& c : j["components"]) collider |= c.is_object() && c.value("type", "") == "BoxCollider";
    for (const auto& c : j["components"]) {
      if (c.is_object() && c.value("type", "") == "MeshRenderer") out.push_back({file, here, c, collider, name});
    }
  }
  for (const auto& [key, value] : j.items()) {
    // Component records were read above. Walking into them would take a name inside a component
    // for the name of an object.
    if (key != "components") CollectRenderers(value, file, here, out);
  }
}

class ContentLook : public ::testing::Test {
 protected:
  void SetUp() override {
    GameModels::Register();
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so no test sees half-loaded
    // content. The walk below meets this same file again, as an ordinary document.
    ASSERT_TRUE(materials.LoadFile(kContent + "/render/materials.json", &error)) << error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent)) {
      if (entry.path().extension() != ".json") continue;
      // The relative path is the key FindObject compares with, as in "scenes/MainGame.json".
      const std::string file = std::filesystem::relative(entry.path(), kContent).string();
      auto document = platform::data::ReadJsonFile(entry.path().string(), &error);
      ASSERT_TRUE(document.has_value()) << error;
      // Must come before the move below, which empties the document.
      CollectRenderers(*document, file, "", renderers);
      documents.emplace_back(file, std::move(*document));
    }
  }

  // Depth-first search for the first object of that name in one document. Returns null when the
  // file was not loaded or holds no such name. The pointer leads into documents, so it holds only
  // while that vector is left alone.
  const Json* FindObject(const std::string& file, const std::string& name) const {
    const Json* found = nullptr;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const Json&)> walk = [&](const Json& j) {
      if (found) return;
      if (j.is_object()) {
        if (j.contains("name") && j["name"] == name) {
          found = &j;
          return;
        }
        for (const auto& [key, value] : j.items()) walk(value);
      } else if (j.is_array()) {
        for (const auto& value : j) walk(value);
      }
    };
    for (const auto& [f, document] : documents) {
      if (f == file) walk(document);
    }
    return found;
  }

  platform::render::MaterialLibrary materials;
  std::vector<std::pair<std::string, Json>> documents;
  std::vector<RendererUse> renderers;
};

TEST_F(ContentLook, EveryMeshAndMaterialTheContentNamesExists) {
  // Without this, an empty list would let the loop below pass with nothing checked.
  ASSERT_GT(renderers.size(), 20u) << "the track, the characters and the sky have renderers";
  for (const RendererUse& use : renderers) {
    SCOPED_TRACE(use.file + ": " + use.object);
    ASSERT_TRUE(use.record.contains("mesh")) << "a renderer without a mesh draws nothing";
    ASSERT_TRUE(use.record["mesh"].is_string());
    EXPECT_TRUE(platform::render::MeshLibrary::Shared().Has(use.record["mesh"].get<std::string>())) << use.record["mesh"];
    ASSERT_TRUE(use.record.contains("material"));
    // A material is either a name to find in the library or a record written in place, which has
    // to build a material by itself.
    const Json& material = use.record["material"];
    if (material.is_string()) {
      EXPECT_TRUE(materials.Has(material.get<std::string>())) << material;
    } else {
      std::string error;
      EXPECT_NE(platform::render::MaterialLibrary::FromRecord(material, &error), nullptr) << error;
    }
  }
}

TEST_F(ContentLook, PurelyVisualChildrenCarryNoColliders) {
  for (const RendererUse& use : renderers) {
    // The object's own name decides, not its path.
    if (use.objectName != "Look" && use.objectName != "Skyline" && use.objectName != "Model") continue;
    SCOPED_TRACE(use.file + ": " + use.object);
    EXPECT_FALSE(use.hasCollider);
  }
}

TEST_F(ContentLook, TheSkyAndTheBlobShadowAreWhatTheirRenderersExpect) {
  // The renderer draws shader "Sky" behind everything and "Shadow" blended; the sky and shadow
  // components find these objects by name.
  const Json* sky = FindObject("scenes/MainGame.json", "Sky");
  ASSERT_NE(sky, nullptr);
  const Json* shadow = FindObject("scenes/MainGame.json", "FakeShadow");
  ASSERT_NE(shadow, nullptr);
  const struct {
    const Json* object;
    const char* mesh;
    const char* shader;
    int queue;
  } cases[] = {{sky, "Dome", "Sky", 2000}, {shadow, "Disc", "Shadow", 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mesh);
    // The last MeshRenderer wins if an object has several.
    const Json* renderer = nullptr;
    for (const auto& component : (*c.object)["components"]) {
      if (component.value("type", "") == "MeshRenderer") renderer = &component;
    }
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ((*renderer)["mesh"], c.mesh);
    const auto material = materials.Find((*renderer)["material"].get<std::string>());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shaderName, c.shader);
    EXPECT_EQ(material->renderQueue, c.queue);
  }
  EXPECT_TRUE(materials.Find("Sky")->HasFloat("_Rotation"));
  for (const char* name : {"LightRed", "LightYellow", "LightGreen", "FakeCity"}) EXPECT_TRUE(materials.Has(name)) << name;
  // 3000 is also the queue the blended shadow is held to above.
  EXPECT_GE(materials.Find("FakeCity")->renderQueue, 3000) << "the backdrop fades out by its alpha";
}

}  // namespace
}  // namespace assets::test
