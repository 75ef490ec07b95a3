/*
 * Shows a character model inside an interface page by drawing it into a texture. Awake joins a
 * camera and a page image through one render texture; a page then passes the template from
 * HeroInUse, or another model, to Show, which swaps the page's copy for a new one under this
 * object. The page keeps the copy pointer and hands it in again for the next swap and for Report.
 */
#include "online/HeroShowcase.h"

#include "core/Modules.h"
#include "platform/animation/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/RawImage.h"
#include "runner/CopyNames.h"
#include "runner/HeroController.h"

#include <string>

namespace online {
namespace {

// The layer is set object by object, so children have to be visited too; a part left on its old
// layer would be missing from the stage camera's picture.
void SetLayerInHierarchy(platform::engine::Object& object, int layer) {
  object.SetLayer(layer);
  for (size_t i = 0; i < object.ChildCount(); ++i) SetLayerInHierarchy(*object.Child(i), layer);
}

}  // namespace

void HeroShowcase::Register(platform::engine::ClassBuilder<HeroShowcase>& b) {
  b.Ref("cameraShow", &HeroShowcase::cameraShow);
  b.Ref("pictureShow", &HeroShowcase::pictureShow);
  b.Field("textureWidth", &HeroShowcase::textureWidth);
  b.Field("textureHeight", &HeroShowcase::textureHeight);
}

// texture is not copied: sharing it would make two stage cameras draw into one picture. A new
// scene setting has to be added to this list by hand.
HeroShowcase::HeroShowcase(const HeroShowcase& other)
    : platform::engine::Behaviour<HeroShowcase>(other),
      cameraShow(other.cameraShow),
      pictureShow(other.pictureShow),
      textureWidth(other.textureWidth),
      textureHeight(other.textureHeight) {}

void HeroShowcase::Awake() {
  auto* camera = cameraShow ? cameraShow->GetComponent<platform::render::Camera>() : nullptr;
  auto* picture = pictureShow ? pictureShow->GetComponent<platform::ui::RawImage>() : nullptr;
  if (!camera || !picture) return;
  camera->clearFlags = platform::render::CameraClearFlags::SolidColor;  // the stage's own backdrop, not the sky
  texture = std::make_shared<platform::render::RenderTexture>(textureWidth, textureHeight);
  texture->name = GetObject().Name();
  camera->SetTargetTexture(texture);
  picture->SetRenderTexture(texture);
}

platform::engine::Object* HeroShowcase::HeroInUse() {
  for (platform::engine::Object* t : core::Modules::listHeroUse) {
    auto* hero = t ? t->GetComponent<runner::HeroController>() : nullptr;
    if (hero && hero->idHero == core::Modules::codeHeroUse) return t;
  }
  // The first entry may itself be null, and Show accepts that.
  return core::Modules::listHeroUse.empty() ? nullptr : core::Modules::listHeroUse.front();
}

void HeroShowcase::Show(platform::engine::Object*& copy, const platform::engine::Object* original, platform::engine::Vector3 point,
                        platform::engine::Vector3 euler, float scale, const std::string& clip) {
  platform::engine::Engine& e = GetObject().GetEngine();
  if (copy) e.Destroy(copy);
  // Cleared before the early return, so the page is not left with a pointer to the destroyed copy.
  copy = nullptr;
  if (!original) return;
  copy = e.Instantiate(*original, &GetObject());
  copy->SetActive(true);  // a template may be kept hidden
  SetLayerInHierarchy(*copy, GetObject().Layer());
  copy->SetLocalPosition(point);
  copy->SetLocalEulerAngles(euler);
  copy->SetLocalScale({scale, scale, scale});
  if (auto* hero = copy->GetComponent<runner::HeroController>()) {
    hero->SetupShowMenu(1);
    hero->PlayClip(clip, 1, true);
  }
}

platform::data::Json HeroShowcase::Report(const platform::engine::Object* copy) {
  if (!copy) return platform::data::Json();
  const auto* animation = copy->GetComponentInChildren<platform::animation::Animation>(true);
  std::string clip;
  if (animation) {
    // Stops at the first playing state, so when two clips play at once the earlier in state order
    // is reported; clip stays empty when none plays.
    for (size_t i = 0; i < animation->StateCount() && clip.empty(); ++i) {
      const std::string& name = animation->StateAt(i)->Name();
      if (animation->IsPlaying(name)) clip = name;
    }
  }
  const platform::engine::Vector3 p = copy->LocalPosition();
  return platform::data::Json{{"model", runner::TemplateName(*copy)}, {"clip", clip}, {"position", {p.x, p.y, p.z}}};
}
}  // namespace online
