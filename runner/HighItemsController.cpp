#include "runner/HighItemsController.h"

#include "core/Modules.h"
#include "platform/engine/Object.h"

void HighItemsController::Register(engine::ClassBuilder<HighItemsController>& b) {
  b.Method("ResetAllItems", &HighItemsController::ResetAllItems);
  b.RefList("listCoins", &HighItemsController::listCoins);
  b.RefList("listItems", &HighItemsController::listItems);
  b.RefList("listParCoins", &HighItemsController::listParCoins);
  b.RefList("listParEatCoins", &HighItemsController::listParEatCoins);
  b.RefList("listParEatItems", &HighItemsController::listParEatItems);
  b.Field("lockAllItem", &HighItemsController::lockAllItem);
}

void HighItemsController::OnDestroy() {
  if (Modules::poolOthers == &GetObject()) Modules::poolOthers = nullptr;
}

void HighItemsController::ResetAllItems() {
  for (const auto* list : {&listCoins, &listItems}) {
    for (engine::Object* item : *list) {
      if (item) item->SetActive(false);
    }
  }
}
