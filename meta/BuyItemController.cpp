/*
 * Maps an item code to its counter, purchase limit and save call, and writes the row's label from
 * that counter. The switches must agree: a code that gains a counter in CountOf also needs a case
 * in SaveCount, and one in LimitOf if coins may buy it.
 */
#include "meta/BuyItemController.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/ui/Text.h"

namespace meta {
void BuyItemController::Register(platform::engine::ClassBuilder<BuyItemController>& b) {
  b.Method("LoadDataNow", &BuyItemController::LoadDataNow);
  b.Field("codeItem", &BuyItemController::codeItem);
  b.Ref("textTotal", &BuyItemController::textTotal);
}

void BuyItemController::Awake() { LoadDataNow(); }

void BuyItemController::LoadDataNow() {
  if (!textTotal) return;
  LanguageText::SetFont(textTotal, false, core::Modules::indexLanguage);
  textTotal->SetText(NormalNote(codeItem));
}

// The caller gets the live counter, not a copy, and must call SaveCount with the same code after
// changing it.
int* BuyItemController::CountOf(int codeItem) {
  switch (codeItem) {
    case kCoins: return &core::Modules::totalCoin;
    case kKeys: return &core::Modules::totalKey;
    case kHoverboards: return &core::Modules::totalSkis;
    case kHeadStarts: return &core::Modules::totalHeadStart;
    case kScoreBoosters: return &core::Modules::totalScoreBooster;
    default: return nullptr;
  }
}

int BuyItemController::LimitOf(int codeItem) {
  switch (codeItem) {
    case kHoverboards: return core::Modules::maxHoverboard;
    case kHeadStarts: return core::Modules::maxHeadstart;
    case kScoreBoosters: return core::Modules::maxScorebooster;
    // Coins and keys have counters but no limit; this 0 is what makes ButtonBuyItem turn them
    // away.
    default: return 0;
  }
}

void BuyItemController::SaveCount(int codeItem) {
  switch (codeItem) {
    case kCoins: core::Modules::SaveCoin(); break;
    case kKeys: core::Modules::SaveKey(); break;
    case kHoverboards: core::Modules::SaveSkis(); break;
    case kHeadStarts: core::Modules::SaveHeadStart(); break;
    case kScoreBoosters: core::Modules::SaveScoreBooster(); break;
    default: break;
  }
}

std::string BuyItemController::NormalNote(int codeItem) {
  const int language = core::Modules::indexLanguage;
  // The test is on the pointer, not the number, so a stock of 0 still shows as a total.
  if (const int* count = CountOf(codeItem)) {
    return AllLanguages::Pick(AllLanguages::shopTotal, language) + " " + std::to_string(*count);
  }
  return AllLanguages::Pick(AllLanguages::shopUseRight, language);
}
}  // namespace meta
