/*
 * Polls the watched image on the fixed step and deactivates the object once it has a sprite.
 */
#include "scenery/AutoDisableMe.h"

#include "platform/ui/Image.h"

namespace scenery {
void AutoDisableMe::Register(platform::engine::ClassBuilder<AutoDisableMe>& b) {
  b.Ref("imageCheck", &AutoDisableMe::imageCheck);
}

void AutoDisableMe::FixedUpdate() {
  if (imageCheck && imageCheck->GetSprite()) GetObject().SetActive(false);
}
}  // namespace scenery
