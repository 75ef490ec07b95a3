// The interface's pictures drawn by code, and the picture fields of scene data that name them.

#include "platform/render/Sprite.h"
#include "platform/render/SpriteField.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(SpriteLibrary, EveryPictureIsDrawnOnceWithSomethingOnAClearGround) {
  for (const std::string& name : SpriteLibrary::Names()) {
    SCOPED_TRACE(name);
    const std::shared_ptr<Sprite> sprite = SpriteLibrary::Shared().Find(name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite, SpriteLibrary::Shared().Find(name)) << "shared, not drawn again";
    EXPECT_EQ(sprite->name, name);
    ASSERT_NE(sprite->Texture(), nullptr);
    const Texture2D& t = *sprite->Texture();
    ASSERT_EQ(t.Width(), SpriteLibrary::kSize);
    ASSERT_EQ(t.Height(), SpriteLibrary::kSize);
    int solid = 0, clear = 0;
    for (const Color32& p : t.Pixels32()) {
      solid += p.a == 255;
      clear += p.a == 0;
    }
    EXPECT_GT(solid, SpriteLibrary::kSize * SpriteLibrary::kSize / 10) << "the picture shows";
    EXPECT_GT(clear, 0) << "its corners are clear";
    // The edge of a shape on the clear ground keeps the shape's colour: no dark fringe.
    for (const Color32& p : t.Pixels32()) {
      if (p.a > 0 && p.a < 64) {
        EXPECT_GT(p.r + p.g + p.b, 60) << "a fringe pixel went dark";
      }
    }
  }
}

TEST(SpriteLibrary, AnUnknownNameHasNoPicture) {
  for (const char* name : {"", "pause", "NoSuchIcon", "Pause "}) EXPECT_EQ(SpriteLibrary::Shared().Find(name), nullptr) << name;
}

TEST(SpriteField, ANameGivesThePictureNullClearsItAndAnythingElseKeepsTheField) {
  using Traits = FieldTraits<std::shared_ptr<Sprite>>;
  std::shared_ptr<Sprite> field;
  ASSERT_TRUE(Traits::FromJson("Pause", field));
  EXPECT_EQ(field, SpriteLibrary::Shared().Find("Pause"));
  EXPECT_EQ(Traits::ToJson(field), "Pause");
  for (const platform::Json& bad : {platform::Json("NoSuchIcon"), platform::Json(3), platform::Json::array({"Pause"}),
                                    platform::Json::object()}) {
    EXPECT_FALSE(Traits::FromJson(bad, field)) << bad.dump();
    EXPECT_EQ(field, SpriteLibrary::Shared().Find("Pause")) << "kept";
  }
  ASSERT_TRUE(Traits::FromJson(nullptr, field));
  EXPECT_EQ(field, nullptr);
  EXPECT_TRUE(Traits::ToJson(field).is_null());
}

}  // namespace
}  // namespace engine
