/*
 * Reduces the canvas groups on an object and its ancestors to one alpha or one yes/no answer. The
 * three queries share a single upward walk over the live groups; each passes a callback that
 * gathers its value and says whether to go on.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace platform::ui {
namespace {
// Visits the live groups from `object` upwards until one ignores its parents; stops when `visit` says so.
template <class F>
void ForEachGroup(const engine::Object& object, F visit) {
  for (const engine::Object* o = &object; o; o = o->Parent()) {
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      auto* g = dynamic_cast<CanvasGroup*>(o->ComponentAt(i));
      if (!g || !g->IsActiveAndEnabled()) continue;
      // The group is visited before its flag is tested, so one that ignores its parents still
      // counts itself.
      if (!visit(*g) || g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

void CanvasGroup::Register(engine::ClassBuilder<CanvasGroup>& b) {
  b.Field("alpha", &CanvasGroup::alpha);
  b.Field("interactable", &CanvasGroup::interactable);
  b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  b.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

float CanvasGroup::AlphaAt(const engine::Object& object) {
  float a = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
    a *= std::clamp(g.alpha, 0.0f, 1.0f);
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const engine::Object& object) {
  bool result = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    result = g.interactable;
    // One false settles the answer, so returning it ends the walk before a higher group can
    // overwrite it.
    return result;
  });
  return result;
}

bool CanvasGroup::BlocksRaycastsAt(const engine::Object& object) {
  bool result = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Works as in InteractableAt: the first false is final.
    result = g.blocksRaycasts;
    return result;
  });
  return result;
}

}  // namespace platform::ui
