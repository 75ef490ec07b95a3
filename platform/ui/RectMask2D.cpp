#include "platform/ui/RectMask2D.h"

#include "platform/ui/RectTransform.h"

namespace engine {

bool RectMask2D::ClipsPoint(const Object& object, Vector2 screen) {
  for (const Object* o = object.Parent(); o; o = o->Parent()) {
    const auto* mask = o->GetComponent<RectMask2D>();
    if (!mask || !mask->IsActiveAndEnabled()) continue;
    const auto* rt = o->GetComponent<RectTransform>();
    if (rt && !rt->ContainsScreenPoint(screen)) return true;
  }
  return false;
}

}  // namespace engine
