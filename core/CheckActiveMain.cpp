#include "core/CheckActiveMain.h"

#include "core/Modules.h"

void CheckActiveMain::OnEnable() {
  if (Modules::poolTerrains) Modules::poolTerrains->SetActive(true);
}

void CheckActiveMain::OnDisable() {
  if (Modules::poolTerrains && !Modules::poolTerrains->IsDestroyed()) Modules::poolTerrains->SetActive(false);
}
