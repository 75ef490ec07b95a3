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

namespace {

void SetLayerInHierarchy(engine::Object& object, int layer) {
  object.SetLayer(layer);
  for (size_t i = 0; i < object.ChildCount(); ++i) SetLayerInHierarchy(*object.Child(i), layer);
}

}  // namespace

void HeroShowcase::Register(engine::ClassBuilder<HeroShowcase>& b) {
  b.Ref("cameraShow", &HeroShowcase::cameraShow);
  b.Ref("pictureShow", &HeroShowcase::pictureShow);
  b.Field("textureWidth", &HeroShowcase::textureWidth);
  b.Field("textureHeight", &HeroShowcase::textureHeight);
}

HeroShowcase::HeroShowcase(const HeroShowcase& other)
    : engine::Behaviour<HeroShowcase>(other),
      cameraShow(other.cameraShow),
      pictureShow(other.pictureShow),
      textureWidth(other.textureWidth),
      textureHeight(other.textureHeight) {}

void HeroShowcase::Awake() {
  auto* camera = cameraShow ? cameraShow->GetComponent<engine::Camera>() : nullptr;
  auto* picture = pictureShow ? pictureShow->GetComponent<engine::RawImage>() : nullptr;
  if (!camera || !picture) return;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;  // the stage's own backdrop, not the sky
  texture = std::make_shared<engine::RenderTexture>(textureWidth, textureHeight);
  texture->name = GetObject().Name();
  camera->SetTargetTexture(texture);
  picture->SetRenderTexture(texture);
}

engine::Object* HeroShowcase::HeroInUse() {
  for (engine::Object* t : Modules::listHeroUse) {
    auto* hero = t ? t->GetComponent<HeroController>() : nullptr;
    if (hero && hero->idHero == Modules::codeHeroUse) return t;
  }
  return Modules::listHeroUse.empty() ? nullptr : Modules::listHeroUse.front();
}

void HeroShowcase::Show(engine::Object*& copy, const engine::Object* original, engine::Vector3 point,
                        engine::Vector3 euler, float scale, const std::string& clip) {
  engine::Engine& e = GetObject().GetEngine();
  if (copy) e.Destroy(copy);
  copy = nullptr;
  if (!original) return;
  copy = e.Instantiate(*original, &GetObject());
  copy->SetActive(true);  // a template may be kept hidden
  SetLayerInHierarchy(*copy, GetObject().Layer());
  copy->SetLocalPosition(point);
  copy->SetLocalEulerAngles(euler);
  copy->SetLocalScale({scale, scale, scale});
  if (auto* hero = copy->GetComponent<HeroController>()) {
    hero->SetupShowMenu(1);
    hero->PlayClip(clip, 1, true);
  }
}

platform::Json HeroShowcase::Report(const engine::Object* copy) {
  if (!copy) return platform::Json();
  const auto* animation = copy->GetComponentInChildren<engine::Animation>(true);
  std::string clip;
  if (animation) {
    for (size_t i = 0; i < animation->StateCount() && clip.empty(); ++i) {
      const std::string& name = animation->StateAt(i)->Name();
      if (animation->IsPlaying(name)) clip = name;
    }
  }
  const engine::Vector3 p = copy->LocalPosition();
  return platform::Json{{"model", TemplateName(*copy)}, {"clip", clip}, {"position", {p.x, p.y, p.z}}};
}
