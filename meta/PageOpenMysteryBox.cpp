#include "meta/PageOpenMysteryBox.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/ItemBonusInformation.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/StateReport.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

void Trigger(engine::Object* o, const char* name, bool restart = false) {
  auto* animator = o ? o->GetComponent<engine::Animator>() : nullptr;
  if (!animator) return;
  if (restart) animator->ResetTrigger(name);
  animator->SetTrigger(name);
}

void Show(engine::Text* text, int value) {
  if (text) text->SetText(std::to_string(value));
}

// Adds to a stock with a limit. A stock already over its limit (other rewards are not capped) keeps
// what it has rather than being cut down.
int AddUpTo(int& total, int amount, int limit) {
  const int before = total;
  total = std::max(total, std::min(total + amount, limit));
  return total - before;
}

const std::string& Entry(const AllLanguages::TextListList& lists, int index) {
  static const std::string none;
  if (index < 0 || index >= static_cast<int>(lists.size())) return none;
  return AllLanguages::Pick(lists[static_cast<size_t>(index)], Modules::indexLanguage);
}

}  // namespace

void PageOpenMysteryBox::Register(engine::ClassBuilder<PageOpenMysteryBox>& b) {
  b.Method("CallStart", &PageOpenMysteryBox::CallStart);
  b.Method("TapScene", &PageOpenMysteryBox::TapScene);
  b.Method("CreateItemBonus", &PageOpenMysteryBox::CreateItemBonus);
  b.Method("AllowClickTap", &PageOpenMysteryBox::AllowClickTap);
  b.RefList("listItemBonus", &PageOpenMysteryBox::listItemBonus);
  b.Ref("containItemBonus", &PageOpenMysteryBox::containItemBonus);
  b.Ref("mysteryBox", &PageOpenMysteryBox::mysteryBox);
  b.Ref("effectExplosion", &PageOpenMysteryBox::effectExplosion);
  b.Ref("effectAura", &PageOpenMysteryBox::effectAura);
  b.Ref("textKey", &PageOpenMysteryBox::textKey);
  b.Ref("textCoin", &PageOpenMysteryBox::textCoin);
  b.Ref("textBox", &PageOpenMysteryBox::textBox);
  b.Ref("textStatus", &PageOpenMysteryBox::textStatus);
  b.Ref("textTitleItem", &PageOpenMysteryBox::textTitleItem);
  b.Ref("textNoteItem", &PageOpenMysteryBox::textNoteItem);
  b.Field("timeCreateItem", &PageOpenMysteryBox::timeCreateItem);
  b.Field("openDone", &PageOpenMysteryBox::openDone);
  b.Field("allowTap", &PageOpenMysteryBox::allowTap);
}

void PageOpenMysteryBox::Awake() {
  engine::StateReport::SetSection("openBox", [this] {
    const auto text = [](const engine::Text* t) { return t && t->GetObject().ActiveInHierarchy() ? t->GetText() : ""; };
    return platform::Json{{"shown", Modules::containOpenBox && Modules::containOpenBox->ActiveInHierarchy()},
                          {"openDone", openDone},
                          {"allowTap", allowTap},
                          {"boxesLeft", Modules::totalMysteryBox},
                          {"lastKind", lastKind},
                          {"lastAmount", lastAmount},
                          {"lastCredited", lastCredited},
                          {"textBox", text(textBox)},
                          {"textStatus", text(textStatus)},
                          {"textTitleItem", text(textTitleItem)},
                          {"textNoteItem", text(textNoteItem)}};
  });
}

void PageOpenMysteryBox::OnDestroy() { engine::StateReport::RemoveSection("openBox"); }

void PageOpenMysteryBox::Update() {
  if (engine::Input::Current().KeyDown(engine::KeyCode::Escape)) TapScene();
}

engine::Object* PageOpenMysteryBox::PageContainer() {
  return Modules::containOpenBox ? Modules::containOpenBox : GetObject().Parent();
}

void PageOpenMysteryBox::Replace(engine::Object*& live, engine::Object* original, engine::Object* parent) {
  engine::Engine& e = GetObject().GetEngine();
  if (live) e.Destroy(live);
  live = original ? e.Instantiate(*original, parent) : nullptr;
  if (live) live->SetLocalPosition(original->LocalPosition());  // where the template stands on the page
}

void PageOpenMysteryBox::CallStart() {
  openDone = false;
  allowTap = true;
  CancelInvoke();
  Show(textKey, Modules::totalKey);
  Show(textCoin, Modules::totalCoin);
  Show(textBox, Modules::totalMysteryBox);
  engine::Object* page = PageContainer();
  Replace(mysteryBoxUse, mysteryBox, page);
  Replace(effectAuraUse, effectAura, page);
  if (itemBonus) GetObject().GetEngine().Destroy(itemBonus);
  itemBonus = nullptr;
  if (textTitleItem) textTitleItem->GetObject().SetActive(false);
  if (textNoteItem) textNoteItem->GetObject().SetActive(false);
  LanguageText::Set(textStatus, AllLanguages::otherTapOpen, true);
}

void PageOpenMysteryBox::TapScene() {
  if (!allowTap) return;
  if (!openDone) {
    allowTap = false;
    Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
    engine::Engine& e = GetObject().GetEngine();
    if (mysteryBoxUse) {
      Trigger(mysteryBoxUse, "TriOpen");
      e.Destroy(mysteryBoxUse, 0.4f);
      mysteryBoxUse = nullptr;
    }
    if (effectExplosion) {
      engine::Object* burst = e.Instantiate(*effectExplosion, PageContainer());
      burst->SetLocalPosition(effectExplosion->LocalPosition());
      e.Destroy(burst, 1.0f);
    }
    Invoke(&PageOpenMysteryBox::CreateItemBonus, timeCreateItem);
    Invoke(&PageOpenMysteryBox::AllowClickTap, 1.0f);
    return;
  }
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::totalMysteryBox > 0) {
    CallStart();
  } else {
    GoOn();
  }
}

void PageOpenMysteryBox::GoOn() {
  engine::Object* next = Modules::nextPageOpenBox == "ShopItems" ? Modules::containShopItem : Modules::containAchievement;
  if (Modules::containOpenBox) Modules::containOpenBox->SetActive(false);
  Modules::OpenPage(next);
}

int PageOpenMysteryBox::KindOfDraw(int r) {
  if (r < 40) return kCoins;
  if (r < 60) return kKeys;
  if (r < 75) return kHoverboards;
  if (r < 90) return kHeadStarts;
  return kScoreBoosters;
}

int PageOpenMysteryBox::Credit(int kind, int amount) {
  switch (kind) {
    case kCoins: {
      const int paid = Modules::RoundCoinBonus(amount);
      Modules::totalCoin += paid;
      Modules::SaveCoin();
      return paid;
    }
    case kKeys:
      Modules::totalKey += amount;
      Modules::SaveKey();
      return amount;
    case kHoverboards: {
      const int added = AddUpTo(Modules::totalSkis, amount, Modules::maxHoverboard);
      Modules::SaveSkis();
      return added;
    }
    case kHeadStarts: {
      const int added = AddUpTo(Modules::totalHeadStart, amount, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      return added;
    }
    case kScoreBoosters: {
      const int added = AddUpTo(Modules::totalScoreBooster, amount, Modules::maxScorebooster);
      Modules::SaveScoreBooster();
      return added;
    }
    default: return 0;
  }
}

void PageOpenMysteryBox::CreateItemBonus() {
  Trigger(effectAuraUse, "TriOpen", true);
  const int kind = KindOfDraw(engine::Random::RangeInt(0, 100));
  engine::Object* original = kind < static_cast<int>(listItemBonus.size()) ? listItemBonus[static_cast<size_t>(kind)] : nullptr;
  const auto* info = original ? original->GetComponent<ItemBonusInformation>() : nullptr;
  engine::Engine& e = GetObject().GetEngine();
  if (itemBonus) e.Destroy(itemBonus);
  itemBonus = original ? e.Instantiate(*original, containItemBonus) : nullptr;
  if (itemBonus) {
    itemBonus->SetLocalPosition({0, 0, 0});
    itemBonus->SetLocalEulerAngles({0, 0, 0});
  }
  Trigger(containItemBonus, "TriOpen");

  const engine::Vector2 range = info ? info->valueItem : engine::Vector2{1, 1};
  const int amount = engine::RoundToInt(engine::RoundHalfEven(engine::Random::RangeFloat(range.x, range.y)));
  const int credited = Credit(kind, amount);
  Show(textCoin, Modules::totalCoin);
  Show(textKey, Modules::totalKey);
  lastKind = kind;
  lastAmount = amount;
  lastCredited = credited;

  const int indexInfo = info ? info->indexInfo : kind;
  const bool counted = kind == kHoverboards || kind == kHeadStarts || kind == kScoreBoosters;
  if (textTitleItem) {
    textTitleItem->GetObject().SetActive(true);
    textTitleItem->SetText(std::to_string(credited) + (counted ? "x" : "") + " " + Entry(AllLanguages::otherNameItemBonus, indexInfo));
    LanguageText::SetFont(textTitleItem, true, Modules::indexLanguage);
  }
  if (textNoteItem) {
    textNoteItem->GetObject().SetActive(true);
    textNoteItem->SetText(Entry(AllLanguages::otherInfoItemBonus, indexInfo));
    LanguageText::SetFont(textNoteItem, false, Modules::indexLanguage);
  }
  Modules::totalMysteryBox = std::max(0, Modules::totalMysteryBox - 1);
  LanguageText::Set(textStatus, AllLanguages::otherTapContinue, true);
  openDone = true;
}

void PageOpenMysteryBox::AllowClickTap() { allowTap = true; }
