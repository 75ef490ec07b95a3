// The game's layers as the engine knows them once start-up has defined them.

#include "assets/GameLayers.h"
#include "platform/base/Log.h"
#include "platform/engine/Layers.h"

#include <gtest/gtest.h>

#include <set>

namespace assets::test {
namespace {

TEST(GameLayers, EachLayerHasItsOwnNumberAndTheCollidersThatShowHaveAColour) {
  GameLayers::Define();
  GameLayers::Define();  // start-up and a test may both define them
  // Layers are looked up by name, so the test does not depend on which numbers the game picked.
  const struct {
    const char* name;
    bool colliderShown;
  } layers[] = {{"ZOD-Terrain", true}, {"ZOD-Barrier", true}, {"ZOD-Hero", true},
                {"ZOD-Night", false},  {"ZOD-Item", true},    {"ZOD-Enemy", true}};
  std::set<int> numbers;
  for (const auto& layer : layers) {
    SCOPED_TRACE(layer.name);
    const int number = platform::engine::Layers::NameToLayer(layer.name);
    // An unknown name gives -1, which has to be ruled out before the number is used for the
    // lookups below.
    ASSERT_GE(number, 0);
    EXPECT_TRUE(numbers.insert(number).second) << "shared with another layer";
    EXPECT_EQ(platform::engine::Layers::LayerToName(number), layer.name);
    // A collider counts as shown when its colour has any alpha at all.
    EXPECT_EQ(platform::engine::Layers::ColliderColour(number).a > 0, layer.colliderShown);
  }
  EXPECT_EQ(platform::engine::Layers::ColliderColour(platform::engine::Layers::kDefault).a, 0) << "the engine's own layers draw no colliders";
  // Giving a taken number another name must return false and also change nothing, so the refused
  // name stays unknown afterwards.
  EXPECT_FALSE(platform::engine::Layers::Define(platform::engine::Layers::NameToLayer("ZOD-Hero"), "Someone else's"))
      << "a game layer is not renamed behind the game's back";
  EXPECT_EQ(platform::engine::Layers::NameToLayer("Someone else's"), -1);
}

}  // namespace
}  // namespace assets::test
