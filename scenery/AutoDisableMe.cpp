#include "scenery/AutoDisableMe.h"

#include "platform/ui/Image.h"

void AutoDisableMe::Register(engine::ClassBuilder<AutoDisableMe>& b) {
  b.Ref("imageCheck", &AutoDisableMe::imageCheck);
}

void AutoDisableMe::FixedUpdate() {
  if (imageCheck && imageCheck->GetSprite()) GetObject().SetActive(false);
}
