/*
 * Stretches the object of an outermost canvas over the screen and scales it so that its layout can
 * be written in canvas units. Enabling a canvas adds it to the interface system and places it at
 * once. Later calls to ApplyScreenSize compare the screen size and the freshly computed scale with
 * the values applied last, and touch the object only when one of them differs. A canvas below
 * another canvas is left where its parent puts it.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void Canvas::Register(engine::ClassBuilder<Canvas>& b) {
  b.Field("sortingOrder", &Canvas::sortingOrder);
  b.Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
  b.Field("referenceResolution", &Canvas::referenceResolution);
  b.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  b.Field("constantScaleFactor", &Canvas::constantScaleFactor);
}

void Canvas::Awake() { RectTransform::Ensure(GetObject()); }

void Canvas::OnEnable() {
  engine::Engine& engine = GetObject().GetEngine();
  engine.GetSystem<UISystem>().AddCanvas(this);
  // A width of -1 matches no real screen, so the unchanged check in ApplyScreenSize cannot skip
  // the placement below.
  appliedWidth = -1;  // placed again, the object may have moved while hidden
  ApplyScreenSize(engine.GetInput().ScreenWidth(), engine.GetInput().ScreenHeight());
}

void Canvas::OnDisable() { GetObject().GetEngine().GetSystem<UISystem>().RemoveCanvas(this); }

float Canvas::ComputeScaleFactor(int screenWidth, int screenHeight) const {
  if (!scaleWithScreenSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
  // Keeps zero and negative ratios away from the logarithms below; the scale is then 1.
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // On a 960 x 800 screen with a 480 x 800 reference the logarithms are 1 and 0; a match of 0.5
  // gives 2^0.5, about 1.41.
  const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * m);
}

bool Canvas::IsRootCanvas() const {
  for (const engine::Object* o = GetObject().Parent(); o; o = o->Parent()) {
    if (o->GetComponent<Canvas>()) return false;
  }
  return true;
}

// Each canvas found higher up replaces the previous one, so the topmost wins; with none above, the
// canvas returns itself.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (const engine::Object* o = GetObject().Parent(); o; o = o->Parent()) {
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  }
  return root;
}

void Canvas::ApplyScreenSize(int screenWidth, int screenHeight) {
  if (!IsRootCanvas()) return;
  const float scale = ComputeScaleFactor(screenWidth, screenHeight);
  // The scale is compared too, so a changed setting takes effect although the screen stayed the
  // same.
  if (screenWidth == appliedWidth && screenHeight == appliedHeight && scale == appliedScale) return;
  RectTransform* rt = RectTransform::Ensure(GetObject());
  engine::Object& o = GetObject();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  // The size is in canvas units: a 960 x 1600 screen at scale 2 gives 480 x 800.
  rt->SetSizeDelta({static_cast<float>(std::max(screenWidth, 0)) / scale, static_cast<float>(std::max(screenHeight, 0)) / scale});
  o.SetRotation(engine::Quaternion::Identity());
  const engine::Vector3 parentScale = o.Parent() ? o.Parent()->LossyScale() : engine::Vector3::One();
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
  // Dividing by the parent's scale cancels it: under a parent scaled by 2, a wanted scale of 3
  // becomes a local 1.5. A zero parent scale leaves the value undivided.
  o.SetLocalScale({safeDiv(scale, parentScale.x), safeDiv(scale, parentScale.y), safeDiv(scale, parentScale.z)});
  // The pivot was set to the middle above, so the object belongs at the screen's centre.
  o.SetPosition({screenWidth * 0.5f, screenHeight * 0.5f, 0});
  appliedWidth = screenWidth;
  appliedHeight = screenHeight;
  appliedScale = scale;
}

}  // namespace platform::ui
