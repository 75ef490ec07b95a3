// The game's interface pictures, drawn by code from the recipes it registers.

#include "assets/GameIcons.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace assets::test {
namespace {

TEST(GameIcons, EveryPictureIsDrawnOnceWithSomethingOnAClearGround) {
  GameIcons::Register();
  const std::vector<std::string> names = platform::render::SpriteLibrary::Shared().Names();
  EXPECT_EQ(names.size(), 24u);  // with the coin and the four mission items
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::shared_ptr<platform::render::Sprite> sprite = platform::render::SpriteLibrary::Shared().Find(name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite, platform::render::SpriteLibrary::Shared().Find(name)) << "shared, not drawn again";
    EXPECT_EQ(sprite->name, name);
    ASSERT_NE(sprite->Texture(), nullptr);
    const platform::render::Texture2D& t = *sprite->Texture();
    ASSERT_EQ(t.Width(), platform::render::SpriteLibrary::kSize);
    ASSERT_EQ(t.Height(), platform::render::SpriteLibrary::kSize);
    int solid = 0, clear = 0;
    for (const platform::render::Color32& p : t.Pixels32()) {
      solid += p.a == 255;
      clear += p.a == 0;
    }
    EXPECT_GT(solid, platform::render::SpriteLibrary::kSize * platform::render::SpriteLibrary::kSize / 10) << "the picture shows";
    EXPECT_GT(clear, 0) << "its corners are clear";
    // The edge of a shape on the clear ground keeps the shape's colour: no dark fringe.
    for (const platform::render::Color32& p : t.Pixels32()) {
      if (p.a > 0 && p.a < 64) {
        EXPECT_GT(p.r + p.g + p.b, 60) << "a fringe pixel went dark";
      }
    }
  }
}

}  // namespace
}  // namespace assets::test
