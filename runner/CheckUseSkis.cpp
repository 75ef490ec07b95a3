/*
 * Polls the board bone and the stock each physics step and switches the spare board's model to
 * match.
 */
#include "runner/CheckUseSkis.h"

#include "core/Modules.h"

namespace runner {
void CheckUseSkis::Register(platform::engine::ClassBuilder<CheckUseSkis>& b) {
  b.Ref("boneControllSkis", &CheckUseSkis::boneControllSkis);
  b.Ref("meshShowSkis", &CheckUseSkis::meshShowSkis);
}

void CheckUseSkis::FixedUpdate() {
  if (!meshShowSkis) return;
  bool boardAttached = false;
  if (boneControllSkis) {
    for (size_t i = 0; i < boneControllSkis->ChildCount(); ++i) {
      // The bone can still list a child already destroyed; that one must not hide the spare board.
      if (!boneControllSkis->Child(i)->IsDestroyed()) boardAttached = true;
    }
  }
  const bool show = !boardAttached && core::Modules::totalSkis > 0;
  if (meshShowSkis->ActiveSelf() != show) meshShowSkis->SetActive(show);
}
}  // namespace runner
