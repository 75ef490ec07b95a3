/*
 * Runs the opening of mystery boxes as a small state machine held in two flags, openDone and
 * allowTap. CallStart sets up a closed box, the first accepted tap plays the opening and schedules
 * two delayed calls, one to pay out the reward and one to take taps again. The next accepted tap
 * either starts over with another box or leaves the page. Totals live in core::Modules, so the
 * reward is added and saved there first and the labels are then written from the new values.
 */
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

namespace meta {
namespace {

void Trigger(platform::engine::Object* o, const char* name, bool restart = false) {
  auto* animator = o ? o->GetComponent<platform::animation::Animator>() : nullptr;
  if (!animator) return;
  // Clears a trigger that may still be waiting, so the one set next starts from a clean state.
  if (restart) animator->ResetTrigger(name);
  animator->SetTrigger(name);
}

void Show(platform::ui::Text* text, int value) {
  if (text) text->SetText(std::to_string(value));
}

// Adds to a stock with a limit. A stock already over its limit (other rewards are not capped) keeps
// what it has rather than being cut down.
int AddUpTo(int& total, int amount, int limit) {
  // With 8 in stock, 5 to add and a limit of 10 the stock becomes 10 and 2 is returned; with 12 in
  // stock it stays 12 and 0 is returned.
  const int before = total;
  total = std::max(total, std::min(total + amount, limit));
  return total - before;
}

const std::string& Entry(const AllLanguages::TextListList& lists, int index) {
  // The function returns a reference, so the empty result has to be static to outlive the call.
  static const std::string none;
  if (index < 0 || index >= static_cast<int>(lists.size())) return none;
  return AllLanguages::Pick(lists[static_cast<size_t>(index)], core::Modules::indexLanguage);
}

}  // namespace

// The live copies (mysteryBoxUse, effectAuraUse, itemBonus) are not bound here because they are
// made at run time from the bound templates.
void PageOpenMysteryBox::Register(platform::engine::ClassBuilder<PageOpenMysteryBox>& b) {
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
  platform::engine::StateReport::SetSection("openBox", [this] {
    // A label that is missing or hidden is reported as empty, so the dump holds what the player
    // can see.
    const auto text = [](const platform::ui::Text* t) { return t && t->GetObject().ActiveInHierarchy() ? t->GetText() : ""; };
    return platform::data::Json{{"shown", core::Modules::containOpenBox && core::Modules::containOpenBox->ActiveInHierarchy()},
                          {"openDone", openDone},
                          {"allowTap", allowTap},
                          {"boxesLeft", core::Modules::totalMysteryBox},
                          {"lastKind", lastKind},
                          {"lastAmount", lastAmount},
                          {"lastCredited", lastCredited},
                          {"textBox", text(textBox)},
                          {"textStatus", text(textStatus)},
                          {"textTitleItem", text(textTitleItem)},
                          {"textNoteItem", text(textNoteItem)}};
  });
}

// The section's callback captures this object, so it must be gone before the object is.
void PageOpenMysteryBox::OnDestroy() { platform::engine::StateReport::RemoveSection("openBox"); }

void PageOpenMysteryBox::Update() {
  // The key goes through TapScene and is therefore refused whenever a tap would be.
  if (platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape)) TapScene();
}

platform::engine::Object* PageOpenMysteryBox::PageContainer() {
  return core::Modules::containOpenBox ? core::Modules::containOpenBox : GetObject().Parent();
}

// Takes the live pointer by reference so the member always ends up holding the new copy, or null
// when there is no template. The template itself is never shown or used up, so each box can be
// copied from it afresh.
void PageOpenMysteryBox::Replace(platform::engine::Object*& live, platform::engine::Object* original, platform::engine::Object* parent) {
  platform::engine::Engine& e = GetObject().GetEngine();
  if (live) e.Destroy(live);
  live = original ? e.Instantiate(*original, parent) : nullptr;
  if (live) live->SetLocalPosition(original->LocalPosition());  // where the template stands on the page
}

void PageOpenMysteryBox::CallStart() {
  openDone = false;
  allowTap = true;
  // Drops delayed calls left from an earlier opening; a late CreateItemBonus would otherwise pay
  // out before the new box is tapped.
  CancelInvoke();
  Show(textKey, core::Modules::totalKey);
  Show(textCoin, core::Modules::totalCoin);
  Show(textBox, core::Modules::totalMysteryBox);
  platform::engine::Object* page = PageContainer();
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
    // Closed at once, so a second tap during the opening cannot schedule a second reward.
    allowTap = false;
    core::Modules::PlayAudioClipFree(core::Modules::audioOpenBox, false);
    platform::engine::Engine& e = GetObject().GetEngine();
    if (mysteryBoxUse) {
      Trigger(mysteryBoxUse, "TriOpen");
      e.Destroy(mysteryBoxUse, 0.4f);
      // The old box lives on for 0.4 seconds to play its animation, but the pointer is cleared now
      // so that CallStart does not destroy it again.
      mysteryBoxUse = nullptr;
    }
    if (effectExplosion) {
      platform::engine::Object* burst = e.Instantiate(*effectExplosion, PageContainer());
      burst->SetLocalPosition(effectExplosion->LocalPosition());
      e.Destroy(burst, 1.0f);
    }
    // The reward delay must stay shorter than the one second below: a tap accepted while openDone
    // is still false would start the opening, and so the payout, again.
    Invoke(&PageOpenMysteryBox::CreateItemBonus, timeCreateItem);
    Invoke(&PageOpenMysteryBox::AllowClickTap, 1.0f);
    return;
  }
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // CreateItemBonus has already taken off the box just opened, so this counts only those still
  // waiting.
  if (core::Modules::totalMysteryBox > 0) {
    CallStart();
  } else {
    GoOn();
  }
}

void PageOpenMysteryBox::GoOn() {
  // Only the exact name "ShopItems" leads to the shop; any other value, an empty one included,
  // leads to the achievement page.
  platform::engine::Object* next = core::Modules::nextPageOpenBox == "ShopItems" ? core::Modules::containShopItem : core::Modules::containAchievement;
  if (core::Modules::containOpenBox) core::Modules::containOpenBox->SetActive(false);
  core::Modules::OpenPage(next);
}

// The limits are running sums of the chances, so each kind gets the gap to the limit before it: 59
// gives keys, 60 hoverboards, 74 still hoverboards and 75 head starts. Changing one limit also
// changes the share of the next kind.
int PageOpenMysteryBox::KindOfDraw(int r) {
  if (r < 40) return kCoins;
  if (r < 60) return kKeys;
  if (r < 75) return kHoverboards;
  if (r < 90) return kHeadStarts;
  return kScoreBoosters;
}

// Each branch saves only the total it changed. The return value can differ from the amount asked
// for, and callers should display the returned one; an unknown kind changes nothing and returns 0.
int PageOpenMysteryBox::Credit(int kind, int amount) {
  switch (kind) {
    case kCoins: {
      const int paid = core::Modules::RoundCoinBonus(amount);
      core::Modules::totalCoin += paid;
      core::Modules::SaveCoin();
      return paid;
    }
    case kKeys:
      core::Modules::totalKey += amount;
      core::Modules::SaveKey();
      return amount;
    case kHoverboards: {
      const int added = AddUpTo(core::Modules::totalSkis, amount, core::Modules::maxHoverboard);
      core::Modules::SaveSkis();
      return added;
    }
    case kHeadStarts: {
      const int added = AddUpTo(core::Modules::totalHeadStart, amount, core::Modules::maxHeadstart);
      core::Modules::SaveHeadStart();
      return added;
    }
    case kScoreBoosters: {
      const int added = AddUpTo(core::Modules::totalScoreBooster, amount, core::Modules::maxScorebooster);
      core::Modules::SaveScoreBooster();
      return added;
    }
    default: return 0;
  }
}

// Draws the kind first, then an amount from the range on that kind's template, credits it, and
// only then writes the labels.
void PageOpenMysteryBox::CreateItemBonus() {
  Trigger(effectAuraUse, "TriOpen", true);
  const int kind = KindOfDraw(platform::engine::Random::RangeInt(0, 100));
  // A kind without a template shows no object, but the reward is still credited.
  platform::engine::Object* original = kind < static_cast<int>(listItemBonus.size()) ? listItemBonus[static_cast<size_t>(kind)] : nullptr;
  const auto* info = original ? original->GetComponent<ItemBonusInformation>() : nullptr;
  platform::engine::Engine& e = GetObject().GetEngine();
  if (itemBonus) e.Destroy(itemBonus);
  itemBonus = original ? e.Instantiate(*original, containItemBonus) : nullptr;
  if (itemBonus) {
    itemBonus->SetLocalPosition({0, 0, 0});
    itemBonus->SetLocalEulerAngles({0, 0, 0});
  }
  Trigger(containItemBonus, "TriOpen");

  // Without information on the template the range is 1 to 1, so the drawn amount is 1.
  const platform::engine::Vector2 range = info ? info->valueItem : platform::engine::Vector2{1, 1};
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  const int amount = platform::engine::RoundToInt(platform::engine::RoundHalfEven(platform::engine::Random::RangeFloat(range.x, range.y)));
  const int credited = Credit(kind, amount);
  Show(textCoin, core::Modules::totalCoin);
  Show(textKey, core::Modules::totalKey);
  lastKind = kind;
  lastAmount = amount;
  lastCredited = credited;

  // The template may name its own text entry; otherwise the kind serves as the index.
  const int indexInfo = info ? info->indexInfo : kind;
  const bool counted = kind == kHoverboards || kind == kHeadStarts || kind == kScoreBoosters;
  if (textTitleItem) {
    textTitleItem->GetObject().SetActive(true);
    // The title uses what was credited, not what was drawn: 3 head starts drawn with room for one
    // read "1x" before the name, while coins and keys get no "x".
    textTitleItem->SetText(std::to_string(credited) + (counted ? "x" : "") + " " + Entry(AllLanguages::otherNameItemBonus, indexInfo));
    LanguageText::SetFont(textTitleItem, true, core::Modules::indexLanguage);
  }
  if (textNoteItem) {
    textNoteItem->GetObject().SetActive(true);
    textNoteItem->SetText(Entry(AllLanguages::otherInfoItemBonus, indexInfo));
    LanguageText::SetFont(textNoteItem, false, core::Modules::indexLanguage);
  }
  // The box is used up only after its reward is credited, and the count never drops below zero.
  // The label textBox keeps the old number until the next CallStart.
  core::Modules::totalMysteryBox = std::max(0, core::Modules::totalMysteryBox - 1);
  LanguageText::Set(textStatus, AllLanguages::otherTapContinue, true);
  // From here on a tap means "continue" instead of "open".
  openDone = true;
}

void PageOpenMysteryBox::AllowClickTap() { allowTap = true; }
}  // namespace meta
