/*
 * Exercises materials at three levels: a library filled from JSON, the field traits that turn a
 * JSON name or inline record into a material pointer, and scene data that builds a renderer
 * holding one. The first fixture gives a test its own library and a temporary folder. The second
 * loads the same sample text into the process-wide library, where the traits look names up, and
 * clears it before and after. Many checks compare pointers rather than values, because a named
 * material is one shared object and an inline record is not.
 */
#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialField.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshField.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform::render::test {
namespace {

using data::Json;

// Loads go into a member library, so nothing read here reaches the process-wide one that the field
// tests use.
class MaterialFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, which keeps two tests of one run from writing
    // over each other's materials.json.
    folder = std::filesystem::temp_directory_path() /
             ("plovantix-materials-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  // Removes the folder with whatever was written into it; remove_all also accepts a folder that is
  // already gone.
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string Write(const std::string& text) {
    const std::string path = (folder / "materials.json").string();
    // The stream is a temporary, so it is flushed and closed when this statement ends, before the
    // caller opens the path. Opening it truncates the file, so a second Write in one test replaces
    // the text of the first.
    std::ofstream(path) << text;
    return path;
  }

  std::filesystem::path folder;
  MaterialLibrary library;
};

// Gold has three colour channels and the others four, and the entries are not in alphabetical
// order; the checks on opacity and on Names() depend on both.
constexpr const char* kGood = R"({"materials": {
  "Gold": {"shader": "Standard", "color": [1, 0.8, 0.1], "renderQueue": 2000},
  "Sky": {"shader": "Sky", "color": [0.5, 0.7, 1, 1], "floats": {"_Rotation": 15}, "colors": {"_Tint": [1, 1, 1]}},
  "Shadow": {"shader": "Shadow", "color": [0, 0, 0, 0.5], "renderQueue": 3000}}})";

TEST_F(MaterialFile, AGoodFileGivesEveryMaterialByName) {
  std::string error;
  ASSERT_TRUE(library.LoadFile(Write(kGood), &error)) << error;
  // Names come back sorted, not in file order: Shadow precedes Sky here although the text lists
  // Sky first.
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"Gold", "Shadow", "Sky"}));
  const auto sky = library.Find("Sky");
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->name, "Sky");
  EXPECT_EQ(sky->shaderName, "Sky");
  EXPECT_EQ(sky->MainColor(), (engine::Color{0.5f, 0.7f, 1, 1}));
  EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), 15);
  EXPECT_TRUE(sky->HasColor("_Tint"));
  EXPECT_EQ(library.Find("Shadow")->renderQueue, 3000);
  EXPECT_FLOAT_EQ(library.Find("Gold")->MainColor().a, 1) << "three channels are opaque";
  EXPECT_EQ(library.Find("Gold"), library.Get("Gold")) << "one shared material per name";
}

// The pointer is taken before the second load. That load must write into the existing Material
// instead of replacing it, or a renderer would go on drawing the old one.
TEST_F(MaterialFile, ReloadingKeepsTheSharedMaterialsAndTakesTheNewValues) {
  ASSERT_TRUE(library.LoadFile(Write(kGood)));
  const auto gold = library.Find("Gold");
  gold->SetMainColor({0, 0, 0});  // as an effect would, at run time
  ASSERT_TRUE(library.LoadJson(Json::parse(R"({"materials": {"Gold": {"shader": "Standard", "color": [1, 1, 0]},
                                                              "Road": {"color": [0.5, 0.5, 0.5]}}})"),
                               "again"));
  EXPECT_EQ(library.Find("Gold"), gold) << "renderers holding Gold keep it";
  // The black set at run time is overwritten by the file's 1, 1, 0, and the missing fourth channel
  // becomes an alpha of 1.
  EXPECT_EQ(gold->MainColor(), (engine::Color{1, 1, 0, 1}));
  EXPECT_EQ(library.Find("Road")->shaderName, "Standard") << "the default shader";
  EXPECT_NE(library.Find("Sky"), nullptr) << "entries the new file does not name stay";
}

// The cases share one loaded library and run in turn, so an entry let in by one case would also
// upset the checks of those after it.
TEST_F(MaterialFile, BadFilesAreRefusedWithWhereAndWhatAndChangeNothing) {
  ASSERT_TRUE(library.LoadFile(Write(kGood)));
  const struct {
    const char* text;
    // A fragment the error must contain, not the whole message, so the wording around it can
    // change freely.
    const char* says;
  } cases[] = {
      {"{\"materials\": {\"Gold\": ", "materials.json"},
      {"[1, 2]", "expected {\"materials\""},
      {"{\"materials\": []}", "expected {\"materials\""},
      {R"({"materials": {"Gold": {"color": [9, 9, 9]}, "Bad": {"color": "red"}}})", "material 'Bad': \"color\""},
      {R"({"materials": {"Bad": {"color": [1, 1]}}})", "\"color\" must be"},
      {R"({"materials": {"Bad": {"color": [1, "0", 1]}}})", "\"color\" must be"},
      {R"({"materials": {"Bad": {"shader": 5}}})", "\"shader\" must name"},
      {R"({"materials": {"Bad": {"shader": ""}}})", "\"shader\" must name"},
      {R"({"materials": {"Bad": {"renderQueue": 2000.5}}})", "\"renderQueue\" must be a whole number"},
      {R"({"materials": {"Bad": {"floats": {"_Rotation": "fast"}}}})", "float property \"_Rotation\""},
      {R"({"materials": {"Bad": {"floats": [1]}}})", "\"floats\" must map"},
      {R"({"materials": {"Bad": {"colors": {"_Tint": 1}}}})", "colour property \"_Tint\""},
      {R"({"materials": {"Bad": {"colour": [1, 1, 1]}}})", "unknown key \"colour\""},
      {R"({"materials": {"Bad": 3}})", "must be an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(library.LoadFile(Write(c.text), &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find("materials.json"), std::string::npos) << "names the file: " << error;
    EXPECT_EQ(library.Names().size(), 3u);
    // The fourth case gives Gold the colour 9, 9, 9 in the same text as a broken Bad. Gold still
    // being 1, 0.8, 0.1 shows that a load is taken whole or not at all.
    EXPECT_EQ(library.Find("Gold")->MainColor(), (engine::Color{1, 0.8f, 0.1f, 1})) << "a good entry before a bad one is not taken";
  }
  std::string error;
  // No file of this name was written, so this covers a failure to open, where the cases above fail
  // on content.
  EXPECT_FALSE(library.LoadFile((folder / "absent.json").string(), &error));
  EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
}

TEST_F(MaterialFile, AnUnknownNameGivesTheFallback) {
  ASSERT_TRUE(library.LoadFile(Write(kGood)));
  EXPECT_EQ(library.Find("Chrome"), nullptr);
  EXPECT_FALSE(library.Has("Chrome"));
  // Find reports a missing name with null, while Get gives a material that can be drawn with, so a
  // caller of Get needs no null check for an unknown name.
  const auto fallback = library.Get("Chrome");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback, library.Fallback());
  EXPECT_EQ(fallback->name, MaterialLibrary::kFallbackName);
}

// The field traits work through the process's library.
class MaterialField : public ::testing::Test {
 protected:
  // The shared library outlives a single test, so it is emptied first in case something was left
  // in it. A failed ASSERT here keeps the test body from running on a half-filled library.
  void SetUp() override {
    MaterialLibrary::Shared().Clear();
    ASSERT_TRUE(MaterialLibrary::Shared().LoadJson(Json::parse(kGood), "test"));
  }
  void TearDown() override { MaterialLibrary::Shared().Clear(); }
  using Traits = engine::FieldTraits<std::shared_ptr<Material>>;
  using ListTraits = engine::FieldTraits<std::vector<std::shared_ptr<Material>>>;
};

TEST_F(MaterialField, ANameGivesTheLibraryMaterialAndIsWrittenBackAsTheName) {
  std::shared_ptr<Material> m;
  ASSERT_TRUE(Traits::FromJson("Gold", m));
  EXPECT_EQ(m, MaterialLibrary::Shared().Find("Gold"));
  EXPECT_EQ(Traits::ToJson(m), Json("Gold"));
  ASSERT_TRUE(Traits::FromJson("Chrome", m)) << "an unknown name draws with the fallback";
  EXPECT_EQ(m, MaterialLibrary::Shared().Fallback());
  // The asked-for name Chrome is not kept. The field holds only the fallback material, so writing
  // it back gives the fallback's name.
  EXPECT_EQ(Traits::ToJson(m), Json(MaterialLibrary::kFallbackName));
  ASSERT_TRUE(Traits::FromJson(nullptr, m));
  EXPECT_EQ(m, nullptr);
  EXPECT_TRUE(Traits::ToJson(m).is_null());
}

TEST_F(MaterialField, AnInlineRecordGivesAMaterialOfItsOwn) {
  std::shared_ptr<Material> a, b;
  const Json record = Json::parse(R"({"shader": "Sky", "color": [0.2, 0.4, 0.8], "renderQueue": 1000})");
  ASSERT_TRUE(Traits::FromJson(record, a));
  ASSERT_TRUE(Traits::FromJson(record, b));
  // The same record is read twice to show that two equal inline records still give two objects;
  // changing one leaves the other alone.
  EXPECT_NE(a, b) << "inline materials are not shared";
  EXPECT_EQ(a->shaderName, "Sky");
  EXPECT_EQ(a->renderQueue, 1000);
  const Json back = Traits::ToJson(a);
  EXPECT_EQ(back["shader"], "Sky");
  EXPECT_EQ(back["renderQueue"], 1000);
  std::shared_ptr<Material> again;
  // What ToJson writes must itself be a record FromJson accepts, with the colour unchanged after
  // the trip out and back.
  ASSERT_TRUE(Traits::FromJson(back, again)) << back.dump();
  EXPECT_EQ(again->MainColor(), a->MainColor());
}

// The field starts out holding Sky, so a refused value that cleared or replaced it would show. A
// record with just a name is refused too: a library material is asked for with a plain string.
TEST_F(MaterialField, GarbageDoesNotFitAndKeepsTheValue) {
  const Json garbage[] = {42, true, "", Json::array({1, 2}), Json::parse(R"({"shader": 3})"),
                          Json::parse(R"({"color": "gold"})"), Json::parse(R"({"name": "Gold"})")};
  for (const Json& g : garbage) {
    SCOPED_TRACE(g.dump());
    std::shared_ptr<Material> m = MaterialLibrary::Shared().Find("Sky");
    EXPECT_FALSE(Traits::FromJson(g, m));
    EXPECT_EQ(m, MaterialLibrary::Shared().Find("Sky"));
  }
}

TEST_F(MaterialField, AListTakesOneMaterialOrSeveralAndABadEntrySpoilsNothing) {
  std::vector<std::shared_ptr<Material>> list;
  // A bare name stands for a list of one, so a field can be written without brackets.
  ASSERT_TRUE(ListTraits::FromJson("Gold", list));
  ASSERT_EQ(list.size(), 1u);
  ASSERT_TRUE(ListTraits::FromJson(Json::parse(R"(["Gold", {"shader": "Sky"}])"), list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->shaderName, "Sky");
  EXPECT_EQ(ListTraits::ToJson(list)[0], "Gold");
  // Null is fine for a single material field but not as an entry of a list. The size stays 2 after
  // each failure; a list filled as it was read would hold just Gold, a size of 1.
  for (const char* bad : {R"(["Gold", 7])", R"(["Gold", null])", "7"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ListTraits::FromJson(Json::parse(bad), list));
    EXPECT_EQ(list.size(), 2u);
  }
  ASSERT_TRUE(ListTraits::FromJson(nullptr, list));
  EXPECT_TRUE(list.empty());
}

TEST_F(MaterialField, SceneDataGivesARendererItsMeshAndMaterial) {
  // The record names its component by a type string, so the render classes are registered before
  // Build reads it.
  RegisterRenderClasses();
  engine::Engine engine;
  engine::SceneData data(engine);
  std::string error;
  engine::Object* coin = data.Build(Json::parse(R"({"name": "Coin", "scale": [2, 2, 2], "children": [{"name": "Model",
      "components": [{"type": "MeshRenderer", "mesh": "Cylinder10", "material": "Gold", "castShadows": false}]}]})"),
                            nullptr, "coin.json", &error);
  ASSERT_NE(coin, nullptr) << error;
  const auto* renderer = coin->FindPath("Model")->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Pointer equality with both libraries shows that the names in the record were resolved to the
  // shared mesh and material, not to copies.
  EXPECT_EQ(renderer->GetMesh(), MeshLibrary::Shared().Get("Cylinder10"));
  EXPECT_EQ(renderer->GetMaterialShared(), MaterialLibrary::Shared().Find("Gold"));
  EXPECT_FALSE(renderer->castShadows);

  engine::Object* copy = engine.Instantiate(*coin);
  const auto* copied = copy->FindPath("Model")->GetComponent<MeshRenderer>();
  EXPECT_EQ(copied->GetMesh(), renderer->GetMesh()) << "copies from a pool draw the same shared mesh";
  EXPECT_EQ(copied->GetMaterialShared(), renderer->GetMaterialShared());

  const struct {
    const char* record;
    const char* says;
  } bad[] = {
      {R"({"name": "A", "components": [{"type": "MeshRenderer", "mesh": 5}]})", "MeshRenderer.mesh"},
      {R"({"name": "A", "components": [{"type": "MeshRenderer", "material": [1, 2, 3]}]})", "MeshRenderer.material"},
      {R"({"name": "A", "components": [{"type": "MeshRenderer", "material": {"shader": "Sky", "tint": 1}}]})",
       "MeshRenderer.material"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.record);
    const size_t roots = engine.RootCount();
    std::string problem;
    // A field that does not fit fails the whole build: the result is null, and the message carries
    // the component and field as well as the source name passed in.
    EXPECT_EQ(data.Build(Json::parse(c.record), nullptr, "bad.json", &problem), nullptr);
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    EXPECT_NE(problem.find("bad.json"), std::string::npos) << problem;
    // A frame runs before the roots are counted again, giving deferred destruction its turn; the
    // count must then match the one taken before Build.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.RootCount(), roots) << "nothing half-built is left";
  }
}

}  // namespace
}  // namespace platform::render::test
