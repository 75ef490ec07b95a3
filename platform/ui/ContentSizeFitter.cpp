/*
 * Resizes a rectangle to the minimum or preferred size that LayoutElement reports for it,
 * separately per axis. While enabled, the fitter is listed with the interface system.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/engine/Engine.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include <cmath>

namespace platform::ui {

void ContentSizeFitter::Register(engine::ClassBuilder<ContentSizeFitter>& b) {
  b.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
  b.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::OnEnable() { GetObject().GetEngine().GetSystem<UISystem>().AddFitter(this); }

void ContentSizeFitter::OnDisable() { GetObject().GetEngine().GetSystem<UISystem>().RemoveFitter(this); }

void ContentSizeFitter::Apply() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // Width comes first, so the height is asked for when the new width is already set.
  for (int axis = 0; axis < 2; ++axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) continue;
    const float size = mode == FitMode::PreferredSize ? LayoutElement::PreferredSizeOf(*rt, axis)
                                                      : LayoutElement::MinSizeOf(*rt, axis);
    const float current = axis == 0 ? rt->Width() : rt->Height();
    // A size that is not finite is never written, and a difference of 1e-4 or less is ignored, so
    // an unchanged size is not set again.
    if (std::isfinite(size) && std::fabs(size - current) > 1e-4f) rt->SetSizeWithCurrentAnchors(axis, size);
  }
}

}  // namespace platform::ui
