/*
 * Prices the next level of one upgrade and shows it beside the level reached. LoadDataNow finds
 * the level through LevelOf, derives the cost with Price and writes both to the row, at Awake and
 * whenever it is called again. Changing a level through LevelOf's pointer neither saves it nor
 * redraws the row: SaveLevel and LoadDataNow must follow.
 */
#include "meta/UpgradesController.h"

#include "core/Modules.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace meta {
void UpgradesController::Register(platform::engine::ClassBuilder<UpgradesController>& b) {
  b.Method("LoadDataNow", &UpgradesController::LoadDataNow);
  b.Field("codeItem", &UpgradesController::codeItem);
  b.Ref("progressBox", &UpgradesController::progressBox);
  b.Ref("textCost", &UpgradesController::textCost);
  b.Ref("textNote", &UpgradesController::textNote);
  b.Field("maxCost", &UpgradesController::maxCost);
  b.Field("price", &UpgradesController::price);
}

void UpgradesController::Awake() { LoadDataNow(); }

int UpgradesController::Price(int level, float maxCost) {
  // A stored level below 0 prices like level 0; past 30 doublings the cap has long been reached.
  const int doublings = std::clamp(level, 0, 30) + 1;
  // With the default cap, level 0 costs 500, level 3 costs 4000, and level 9 reaches 256000
  // exactly, where the price stays. The product is a double, so even 31 doublings do not overflow
  // before the cap applies.
  const double price = std::min(250.0 * std::ldexp(1.0, doublings), static_cast<double>(maxCost));
  return static_cast<int>(price);
}

int* UpgradesController::LevelOf(int codeItem) {
  switch (codeItem) {
    case 0: return &core::Modules::levelUpgradeRocket;
    case 1: return &core::Modules::levelUpgradePower;
    case 2: return &core::Modules::levelUpgradeMagnet;
    case 3: return &core::Modules::levelUpgradeXPoint;
    case 4: return &core::Modules::levelUpgradeCable;
    case 5: return &core::Modules::levelUpgradeSkis;
    default: return nullptr;
  }
}

void UpgradesController::SaveLevel(int codeItem) {
  switch (codeItem) {
    case 0: core::Modules::SaveLevelRocket(); break;
    case 1: core::Modules::SaveLevelPower(); break;
    case 2: core::Modules::SaveLevelMagnet(); break;
    case 3: core::Modules::SaveLevelXPoint(); break;
    case 4: core::Modules::SaveLevelCable(); break;
    case 5: core::Modules::SaveLevelSkis(); break;
    default: break;
  }
}

void UpgradesController::LoadDataNow() {
  const int* level = LevelOf(codeItem);
  const int reached = level ? *level : 0;
  price = Price(reached, maxCost);
  if (textCost) textCost->SetText(std::to_string(price));
  // Without a positive maximum the fill is left alone, which avoids a division by zero.
  if (progressBox && core::Modules::maxLevelItem > 0) {
    progressBox->SetFillAmount(static_cast<float>(reached) / static_cast<float>(core::Modules::maxLevelItem));
  }
}
}  // namespace meta
