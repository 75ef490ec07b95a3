#include "meta/BuyItemController.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/ui/Text.h"

void BuyItemController::Register(engine::ClassBuilder<BuyItemController>& b) {
  b.Method("LoadDataNow", &BuyItemController::LoadDataNow);
  b.Field("codeItem", &BuyItemController::codeItem);
  b.Ref("textTotal", &BuyItemController::textTotal);
}

void BuyItemController::Awake() { LoadDataNow(); }

void BuyItemController::LoadDataNow() {
  if (!textTotal) return;
  LanguageText::SetFont(textTotal, false, Modules::indexLanguage);
  textTotal->SetText(NormalNote(codeItem));
}

int* BuyItemController::CountOf(int codeItem) {
  switch (codeItem) {
    case kCoins: return &Modules::totalCoin;
    case kKeys: return &Modules::totalKey;
    case kHoverboards: return &Modules::totalSkis;
    case kHeadStarts: return &Modules::totalHeadStart;
    case kScoreBoosters: return &Modules::totalScoreBooster;
    default: return nullptr;
  }
}

int BuyItemController::LimitOf(int codeItem) {
  switch (codeItem) {
    case kHoverboards: return Modules::maxHoverboard;
    case kHeadStarts: return Modules::maxHeadstart;
    case kScoreBoosters: return Modules::maxScorebooster;
    default: return 0;
  }
}

void BuyItemController::SaveCount(int codeItem) {
  switch (codeItem) {
    case kCoins: Modules::SaveCoin(); break;
    case kKeys: Modules::SaveKey(); break;
    case kHoverboards: Modules::SaveSkis(); break;
    case kHeadStarts: Modules::SaveHeadStart(); break;
    case kScoreBoosters: Modules::SaveScoreBooster(); break;
    default: break;
  }
}

std::string BuyItemController::NormalNote(int codeItem) {
  const int language = Modules::indexLanguage;
  if (const int* count = CountOf(codeItem)) {
    return AllLanguages::Pick(AllLanguages::shopTotal, language) + " " + std::to_string(*count);
  }
  return AllLanguages::Pick(AllLanguages::shopUseRight, language);
}
