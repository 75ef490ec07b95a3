/*
 * Deactivates its object on request, with DisableObjects registered so that it can be called by
 * name.
 */
#include "scenery/DisableMe.h"

namespace scenery {
void DisableMe::Register(platform::engine::ClassBuilder<DisableMe>& b) { b.Method("DisableObjects", &DisableMe::DisableObjects); }

void DisableMe::DisableObjects() { GetObject().SetActive(false); }
}  // namespace scenery
