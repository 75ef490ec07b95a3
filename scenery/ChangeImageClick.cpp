/*
 * Switches one list row between its lit and resting looks. A click messages the page's camera
 * object first and then lights the row; CloseImageFront is not called here, so putting a row out
 * is left to its callers. Both directions take the same steps: picture and colour, thumbnail
 * layer, model spin. The order of the row's children matters, as child 0 is taken for the
 * thumbnail and child 1 for the model's holder.
 */
#include "scenery/ChangeImageClick.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Image.h"
#include "scenery/RotateZModels.h"

namespace scenery {
namespace {
// Recurses through the whole subtree, so that the parts below the thumbnail change layer along
// with it.
void SetLayerDeep(platform::engine::Object& o, int layer) {
  o.SetLayer(layer);
  for (size_t i = 0; i < o.ChildCount(); ++i) SetLayerDeep(*o.Child(i), layer);
}
}  // namespace

void ChangeImageClick::Register(platform::engine::ClassBuilder<ChangeImageClick>& b) {
  b.Method("ButtonClick", &ChangeImageClick::ButtonClick);
  b.Method("OpenImageFront", &ChangeImageClick::OpenImageFront);
  b.Method("CloseImageFront", &ChangeImageClick::CloseImageFront);
  b.Field("codeObject", &ChangeImageClick::codeObject);
  b.Field("spriteFrontButton", &ChangeImageClick::spriteFrontButton);
  b.Field("colorFontButton", &ChangeImageClick::colorFontButton);
  b.Field("spriteOriginButton", &ChangeImageClick::spriteOriginButton);
  b.Field("colorOriginButton", &ChangeImageClick::colorOriginButton);
}

void ChangeImageClick::ButtonClick(std::string nameFunction) {
  // Sent before the row lights up, so if the receiver calls CloseImageFront on this row during the
  // call, the row still ends up lit.
  if (platform::engine::Object* camera = PageCamera()) camera->SendMessage(nameFunction, platform::engine::Value(codeObject));
  OpenImageFront();
}

void ChangeImageClick::OpenImageFront() {
  front = true;
  SetLook(spriteFrontButton, colorFontButton);
  SetThumbnailLayer("Default");
  if (platform::engine::Object* model = GetObject().Child(1)) {
    if (auto* spin = model->GetComponentInChildren<RotateZModels>(true)) spin->StartRotate();
  }
}

void ChangeImageClick::CloseImageFront() {
  front = false;
  SetLook(spriteOriginButton, colorOriginButton);
  SetThumbnailLayer("ZOD-Night");
  if (platform::engine::Object* model = GetObject().Child(1)) {
    if (auto* spin = model->GetComponentInChildren<RotateZModels>(true)) spin->StopRotate();
  }
}

// The page's controller sits on the page's own "MainCamera" object; the rows live somewhere below
// the page, so the nearest ancestor with such a child is the page. Outside a page the scene's main
// camera serves.
platform::engine::Object* ChangeImageClick::PageCamera() const {
  // The search starts at the row's parent, so a "MainCamera" directly under the row itself is not
  // considered.
  for (platform::engine::Object* o = GetObject().Parent(); o; o = o->Parent()) {
    if (platform::engine::Object* camera = o->FindChild("MainCamera")) return camera;
  }
  // The scene's camera is looked up by a different name, with a space in it.
  return GetObject().GetEngine().FindObject("Main Camera");
}

void ChangeImageClick::SetLook(const std::shared_ptr<platform::render::Sprite>& sprite, platform::engine::Color color) {
  auto* image = GetComponent<platform::ui::Image>();
  if (!image) return;
  if (sprite) image->SetSprite(sprite);  // a look without a picture keeps the one shown
  image->SetColor(color);
}

void ChangeImageClick::SetThumbnailLayer(const char* layerName) {
  platform::engine::Object* thumbnail = GetObject().Child(0);
  const int layer = platform::engine::Layers::NameToLayer(layerName);
  // A negative layer number leaves the thumbnail on the layer it has.
  if (thumbnail && layer >= 0) SetLayerDeep(*thumbnail, layer);
}
}  // namespace scenery
