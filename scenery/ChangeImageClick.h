#pragma once
// A row of a selection list that lights up when chosen: its image takes the highlighted picture and
// colour, its thumbnail moves to the layer the light-up camera draws, and its model (the first spinning one under its second child) spins.
// Resting, the thumbnail goes back to the night layer and the model stops at its rest angles.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

#include <memory>
#include <string>

namespace platform::render {
class Sprite;
}  // namespace platform::render

namespace scenery {
class ChangeImageClick : public platform::engine::Behaviour<ChangeImageClick> {
 public:
  static constexpr const char* kClassName = "ChangeImageClick";
  static void Register(platform::engine::ClassBuilder<ChangeImageClick>& b);

  // Sends `nameFunction` with `codeObject` to the page's camera object, then lights up.
  void ButtonClick(std::string nameFunction);
  void OpenImageFront();
  void CloseImageFront();
  bool IsFront() const { return front; }  // lit up now

  std::string codeObject;                             // the argument sent with the button's message
  std::shared_ptr<platform::render::Sprite> spriteFrontButton;  // the lit look
  platform::engine::Color colorFontButton = platform::engine::Color::White();
  std::shared_ptr<platform::render::Sprite> spriteOriginButton; // the resting look
  platform::engine::Color colorOriginButton = platform::engine::Color::White();

 private:
  bool front = false;
  platform::engine::Object* PageCamera() const;
  void SetLook(const std::shared_ptr<platform::render::Sprite>& sprite, platform::engine::Color color);
  void SetThumbnailLayer(const char* layerName);
};
}  // namespace scenery
