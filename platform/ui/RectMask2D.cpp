/*
 * Walks up from an object's parent and reports a point as clipped as soon as one live mask's
 * rectangle does not contain it.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/ui/RectTransform.h"

namespace platform::ui {

bool RectMask2D::ClipsPoint(const engine::Object& object, engine::Vector2 screen) {
  for (const engine::Object* o = object.Parent(); o; o = o->Parent()) {
    const auto* mask = o->GetComponent<RectMask2D>();
    if (!mask || !mask->IsActiveAndEnabled()) continue;
    const auto* rt = o->GetComponent<RectTransform>();
    if (rt && !rt->ContainsScreenPoint(screen)) return true;
  }
  return false;
}

}  // namespace platform::ui
