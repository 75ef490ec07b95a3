#pragma once
// The stage on which a page shows the player's character. The interface is drawn over the world, so
// a model cannot stand on a page itself: the stage's own camera draws the stage's layer (and only
// it) into a picture that the page shows in one of its images. A page puts its model copies under
// the stage; a copy takes the stage's layer and, when it is a runner, its menu set-up, which takes no
// part in physics or the run.

#include "platform/data/Json.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

#include <memory>

namespace platform::render {
class RenderTexture;
}  // namespace platform::render

namespace online {
class HeroShowcase : public platform::engine::Behaviour<HeroShowcase> {
 public:
  static constexpr const char* kClassName = "HeroShowcase";
  static void Register(platform::engine::ClassBuilder<HeroShowcase>& b);

  HeroShowcase() = default;
  HeroShowcase(const HeroShowcase& other);  // the scene's settings; a copy draws into a picture of its own

  void Awake() override;  // the camera and the picture meet in a render texture

  // The template of the character in use (`codeHeroUse`); the first character when no template
  // carries the saved code; null when there is none.
  static platform::engine::Object* HeroInUse();

  // Replaces `copy` by a copy of `original` standing at `point` on the stage, turned by `euler`
  // degrees about the stage's axes and scaled by `scale`. A runner plays `clip` in a loop (its menu
  // set-up); another model plays its own default clip. `copy` is null when there is no original.
  void Show(platform::engine::Object*& copy, const platform::engine::Object* original, platform::engine::Vector3 point, platform::engine::Vector3 euler,
            float scale, const std::string& clip);

  // What a state dump says of a shown copy: the template it was copied from, its clip, its place.
  static platform::data::Json Report(const platform::engine::Object* copy);

  platform::engine::Object* cameraShow = nullptr;   // has the stage's Camera
  platform::engine::Object* pictureShow = nullptr;  // has the page's RawImage that shows what it draws
  int textureWidth = 256;
  int textureHeight = 320;

 private:
  std::shared_ptr<platform::render::RenderTexture> texture;
};
}  // namespace online
