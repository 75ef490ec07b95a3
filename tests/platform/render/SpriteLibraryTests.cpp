// The sprite library's registered pictures, and the picture fields of scene data that name them.

#include "platform/render/Sprite.h"
#include "platform/render/SpriteField.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::render::test {
namespace {

// A white dot on a clear ground, registered as "Pause" for the field tests.
void RegisterTestPicture() {
  // The result is ignored on purpose of reuse: several tests call this on the shared library, and
  // from the second call on the name is taken and the first picture stays. Each test can therefore
  // run alone or in any order.
  SpriteLibrary::Shared().Register("Pause", [] {
    return SpriteRecipe{{[](float x, float y) { return SpriteShapes::Circle(x, y, 0, 0, 20); }, {255, 255, 255, 255}}};
  });
}

TEST(SpriteLibrary, ARegisteredPictureIsDrawnOnFirstUseAndTheFirstOfANameStays) {
  int drawn = 0;
  // Two layers around the picture's centre, a red square and then a blue dot over it; the counter
  // shows when the library asks for the recipe.
  auto square = [&drawn] {
    ++drawn;
    return SpriteRecipe{{[](float x, float y) { return SpriteShapes::Rectangle(x, y, 0, 0, 10, 10); }, {200, 0, 0, 255}},
                        {[](float x, float y) { return SpriteShapes::Circle(x, y, 0, 0, 4); }, {0, 0, 200, 255}}};
  };
  SpriteLibrary& library = SpriteLibrary::Shared();
  ASSERT_TRUE(library.Register("TestSquare", square));
  EXPECT_EQ(drawn, 0);
  const std::shared_ptr<Sprite> sprite = library.Find("TestSquare");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(library.Find("TestSquare"), sprite);
  EXPECT_EQ(drawn, 1) << "drawn once";
  const Texture2D& t = *sprite->Texture();
  ASSERT_EQ(t.Width(), SpriteLibrary::kSize);
  // Pixels lie row by row, so the index is y times the width plus x.
  const auto pixel = [&](int x, int y) { return t.Pixels32()[static_cast<size_t>(y * t.Width() + x)]; };
  EXPECT_EQ(pixel(32, 32).b, 200) << "the later layer covers the earlier one";
  // Seven to the right of centre is past the dot's radius of 4 but within the square's 10, so the
  // lower layer shows.
  EXPECT_EQ(pixel(32 + 7, 32).r, 200);
  EXPECT_EQ(pixel(2, 2).a, 0) << "outside every shape: clear";

  EXPECT_FALSE(library.Register("TestSquare", [] { return SpriteRecipe{}; })) << "taken";
  EXPECT_FALSE(library.Register("", square)) << "no name";
  EXPECT_FALSE(library.Register("TestNothing", SpriteLibrary::Recipe())) << "no recipe";
  EXPECT_EQ(library.Find("TestSquare"), sprite) << "the first one stays";
  EXPECT_EQ(library.Names().back(), "TestSquare");
}

TEST(SpriteLibrary, AnUnknownNameHasNoPicture) {
  RegisterTestPicture();
  for (const char* name : {"", "pause", "NoSuchIcon", "Pause "}) EXPECT_EQ(SpriteLibrary::Shared().Find(name), nullptr) << name;
}

TEST(SpriteField, ANameGivesThePictureNullClearsItAndAnythingElseKeepsTheField) {
  RegisterTestPicture();
  using Traits = engine::FieldTraits<std::shared_ptr<Sprite>>;
  std::shared_ptr<Sprite> field;
  ASSERT_TRUE(Traits::FromJson("Pause", field));
  EXPECT_EQ(field, SpriteLibrary::Shared().Find("Pause"));
  EXPECT_EQ(Traits::ToJson(field), "Pause");
  // Unlike a material field, an unknown name is refused here instead of giving a fallback. A list
  // is refused even when it holds a good name, as the field takes a single picture.
  for (const data::Json& bad : {data::Json("NoSuchIcon"), data::Json(3), data::Json::array({"Pause"}),
                                    data::Json::object()}) {
    EXPECT_FALSE(Traits::FromJson(bad, field)) << bad.dump();
    EXPECT_EQ(field, SpriteLibrary::Shared().Find("Pause")) << "kept";
  }
  // Null is a valid value meaning no picture: it succeeds and clears the field, where the refused
  // values above left it alone.
  ASSERT_TRUE(Traits::FromJson(nullptr, field));
  EXPECT_EQ(field, nullptr);
  EXPECT_TRUE(Traits::ToJson(field).is_null());
}

}  // namespace
}  // namespace platform::render::test
