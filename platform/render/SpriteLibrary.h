#pragma once
// The interface's pictures by name, drawn by code once and shared for the whole process: the
// power-up discs of the timer panels and item buttons, the pause button, the guide's arrow, the
// lock, the empty avatar. Scene data names them ({"type": "Image", "sprite": "Pause"}).

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;

class SpriteLibrary {
 public:
  static SpriteLibrary& Shared();

  std::shared_ptr<Sprite> Find(const std::string& name);   // nullptr when no picture has that name
  static std::vector<std::string> Names();

  static constexpr int kSize = 64;                         // texels a side

 private:
  std::vector<std::pair<std::string, std::shared_ptr<Sprite>>> made;
};

}  // namespace engine
