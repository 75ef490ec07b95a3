#pragma once
// Interface pictures by name, drawn by code once on first use and shared for the whole process. A game
// registers its pictures at start-up as recipes of SpriteLayer (platform/render/SpriteShapes.h); scene
// data names them ({"type": "Image", "sprite": "Pause"}).

#include "platform/render/SpriteShapes.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::render {

class Sprite;

class SpriteLibrary {
 public:
  using Recipe = std::function<SpriteRecipe()>;

  static SpriteLibrary& Shared();

  // Adds a picture drawn from `recipe` on first use; false when the name is taken (the first one stays).
  bool Register(const std::string& name, Recipe recipe);
  std::shared_ptr<Sprite> Find(const std::string& name);   // nullptr when no picture has that name
  std::vector<std::string> Names() const;                  // in the order they were registered

  static constexpr int kSize = 64;                         // texels a side

 private:
  std::vector<std::pair<std::string, Recipe>> recipes;
  std::vector<std::pair<std::string, std::shared_ptr<Sprite>>> made;
};

}  // namespace platform::render
