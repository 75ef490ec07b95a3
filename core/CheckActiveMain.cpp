/*
 * Ties the shared track pool's visibility to this component, tolerating a missing pool and, when
 * hiding, one already destroyed.
 */
#include "core/CheckActiveMain.h"

#include "core/Modules.h"

namespace core {
void CheckActiveMain::OnEnable() {
  if (Modules::poolTerrains) Modules::poolTerrains->SetActive(true);
}

void CheckActiveMain::OnDisable() {
  if (Modules::poolTerrains && !Modules::poolTerrains->IsDestroyed()) Modules::poolTerrains->SetActive(false);
}
}  // namespace core
