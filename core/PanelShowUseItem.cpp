#include "core/PanelShowUseItem.h"

#include "core/Modules.h"
#include "platform/animation/Animator.h"
#include "platform/base/CheckedNumber.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runner/HeroController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace core {
namespace {

constexpr int kMaxSlots = 64;  // far more panels than there are power-ups

bool OnShow(const platform::engine::Object* child) { return child && !child->IsDestroyed() && child->ActiveSelf(); }

PanelShowUseItem* PanelOf(platform::engine::Object* child) {
  return OnShow(child) ? child->GetComponent<PanelShowUseItem>() : nullptr;
}

// The panel templates sit beside the container under "Templates" when no one has registered them.
platform::engine::Object* PanelTemplate(bool left) {
  platform::engine::Object*& known = left ? Modules::panelShowEatItemsLeft : Modules::panelShowEatItemsRight;
  if (known || !Modules::containMesItems) return known;
  platform::engine::Object* parent = Modules::containMesItems->Parent();
  platform::engine::Object* templates = parent ? parent->FindChild("Templates") : nullptr;
  if (templates) known = templates->FindChild(left ? "PanelShowEatItemsLeft" : "PanelShowEatItemsRight");
  return known;
}

// A hidden panel of the column, ready for a timer.
PanelShowUseItem* FreePanel(platform::engine::Object& contain, bool left) {
  for (size_t i = 0; i < contain.ChildCount(); ++i) {
    platform::engine::Object* child = contain.Child(i);
    if (!child || child->IsDestroyed() || child->ActiveSelf()) continue;
    auto* panel = child->GetComponent<PanelShowUseItem>();
    if (panel && panel->leftColumn == left) return panel;
  }
  return nullptr;
}

// A new hidden member of the pool: a copy of the column's template.
PanelShowUseItem* MakePanel(platform::engine::Object& contain, bool left) {
  platform::engine::Object* original = PanelTemplate(left);
  if (!original) return nullptr;
  platform::engine::Object* copy = contain.GetEngine().Instantiate(*original, &contain);
  copy->SetActive(false);
  auto* panel = copy->GetComponent<PanelShowUseItem>();
  if (!panel) panel = copy->AddComponent<PanelShowUseItem>();
  panel->leftColumn = left;
  if (platform::engine::Object* bar = copy->FindChild("RunTime")) panel->imgProgressBar = bar->GetComponent<platform::ui::Image>();
  return panel;
}

void FireOpen(platform::engine::Object& panel) {
  if (auto* animator = panel.GetComponent<platform::animation::Animator>()) {
    animator->ResetTrigger("TriOpen");
    animator->ResetTrigger("TriClose");
    animator->SetTrigger("TriOpen");
  }
}

}  // namespace

void PanelShowUseItem::Register(platform::engine::ClassBuilder<PanelShowUseItem>& b) {
  b.Method("RemovePanel", &PanelShowUseItem::RemovePanel);
  b.Method("SetClosePanel", &PanelShowUseItem::SetClosePanel);
  b.Method("DestroyPanel", &PanelShowUseItem::DestroyPanel);
  b.Method("PushDown", &PanelShowUseItem::PushDown);
  b.Method("ReturnToPool", &PanelShowUseItem::ReturnToPool);
  b.StaticMethod("BuildPool", &PanelShowUseItem::BuildPool);
  b.StaticMethod("HideAll", &PanelShowUseItem::HideAll);
  b.Field("numberSlot", &PanelShowUseItem::numberSlot);
  b.Field("codeItemNow", &PanelShowUseItem::codeItemNow);
  b.Field("timeUseItem", &PanelShowUseItem::timeUseItem);
  b.Field("totalTime", &PanelShowUseItem::totalTime);
  b.Field("runTimeCool", &PanelShowUseItem::runTimeCool);
  b.Ref("imgProgressBar", &PanelShowUseItem::imgProgressBar);
  b.Field("handleContent", &PanelShowUseItem::handleContent);
  b.Field("closing", &PanelShowUseItem::closing);
  b.Field("speedSettle", &PanelShowUseItem::speedSettle);
  b.Field("leftColumn", &PanelShowUseItem::leftColumn);
}

void PanelShowUseItem::Start() {
  PushDown();
  if (!drawn) ResetTime(timeUseItem);
  if (!imgProgressBar) {
    if (platform::engine::Object* bar = GetObject().FindChild("RunTime")) imgProgressBar = bar->GetComponent<platform::ui::Image>();
  }
}

void PanelShowUseItem::ResetTime(platform::engine::Vector2 newTime) {
  timeUseItem = newTime;
  const float low = std::min(newTime.x, newTime.y), high = std::max(newTime.x, newTime.y);
  const float draw = platform::engine::Random::RangeFloat(low, high);
  // Whole seconds, an exact half to the even neighbour (the default rounding mode); never negative.
  // A duration lengthened by a tampered upgrade level holds at the longest one, never past an int.
  const int seconds = std::max(0, platform::base::ClampedToInt<int>(std::nearbyint(draw)));
  totalTime = Modules::SecondsToTimePerFrame(seconds);
  runTimeCool = 0;
  drawn = true;
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
  handleContent = handleContentInput;
  runTimeCool = totalTime;
}

bool PanelShowUseItem::CountsNow() const {
  if (codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike) return true;
  return Modules::statusGame == StatusGame::play && !Modules::useRocket && !Modules::useJumper && !Modules::useCable;
}

void PanelShowUseItem::FixedUpdate() {
  if (Modules::statusGame == StatusGame::over) {
    ReturnToPool();  // the power-up is not ended through the panel
    return;
  }
  if (closing) return;
  if (runTimeCool >= totalTime) {
    SetClosePanel();
    return;
  }
  if (!CountsNow()) return;
  ++runTimeCool;
  if (imgProgressBar && totalTime > 0) {
    imgProgressBar->SetFillAmount(static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime));
  }
}

void PanelShowUseItem::SetClosePanel() {
  if (closing) return;
  closing = true;
  if (imgProgressBar) imgProgressBar->SetFillAmount(0);
  if (auto* animator = GetObject().GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
  Invoke(&PanelShowUseItem::DestroyPanel, kCloseTime);
}

void PanelShowUseItem::DestroyPanel() {
  platform::engine::Object& self = GetObject();
  if (self.IsDestroyed() || !self.ActiveSelf()) return;
  if (handleContent && Modules::mainCharacter) {
    if (auto* hero = Modules::mainCharacter->GetComponent<runner::HeroController>()) {
      // A power-up something else has ended already (the bonus road ends them all) is not ended a
      // second time: its clip change would replace the clip playing now.
      switch (codeItemNow) {
        case TypeItems::sneaker: if (Modules::usePower) hero->RemovePowerItem(); break;
        case TypeItems::magnet: if (Modules::useMagnet) hero->RemoveMagnetItem(true); break;
        case TypeItems::xpoint: hero->RemoveXPointItem(); break;
        case TypeItems::hoverboard: if (Modules::useSkis) hero->RemoveSkisItem(true); break;
        default: break;  // a flight ends with its fall, not here
      }
    }
  }
  if (platform::engine::Object* contain = self.Parent()) {
    for (size_t i = 0; i < contain->ChildCount(); ++i) {
      PanelShowUseItem* other = PanelOf(contain->Child(i));
      if (!other || other == this || other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot) continue;
      other->numberSlot -= 2;
      other->PushDown();
    }
  }
  ReturnToPool();
}

void PanelShowUseItem::ReturnToPool() {
  CancelInvoke(&PanelShowUseItem::DestroyPanel);
  closing = false;
  settling = false;
  handleContent = true;
  totalTime = runTimeCool = 0;
  GetObject().SetActive(false);
}

void PanelShowUseItem::PushDown() { settling = true; }

void PanelShowUseItem::Update() {
  if (!settling) return;
  platform::engine::Vector3 p = GetObject().LocalPosition();
  const float target = RowHeight(numberSlot);
  const float step = speedSettle * platform::engine::Time::DeltaTime();
  if (p.y - target <= step) {
    p.y = target;
    settling = false;
  } else {
    p.y -= step;
  }
  GetObject().SetLocalPosition(p);
}

// ---- showing a timer ----

PanelShowUseItem* PanelShowUseItem::FindPanel(TypeItems codeItem) {
  platform::engine::Object* contain = Modules::containMesItems;
  if (!contain) return nullptr;
  for (size_t i = 0; i < contain->ChildCount(); ++i) {
    PanelShowUseItem* panel = PanelOf(contain->Child(i));
    if (panel && panel->codeItemNow == codeItem) return panel;
  }
  return nullptr;
}

int PanelShowUseItem::ChooseSlot() {
  bool taken[kMaxSlots] = {};
  if (platform::engine::Object* contain = Modules::containMesItems) {
    for (size_t i = 0; i < contain->ChildCount(); ++i) {
      PanelShowUseItem* panel = PanelOf(contain->Child(i));
      if (panel && panel->numberSlot >= 0 && panel->numberSlot < kMaxSlots) taken[panel->numberSlot] = true;
    }
  }
  // The head-start and score-booster buttons hold the left column while the player owns either.
  const bool rightOnly = Modules::totalHeadStart != 0 || Modules::totalScoreBooster != 0;
  const int first = rightOnly ? 1 : 0, stride = rightOnly ? 2 : 1;
  for (int slot = first; slot < kMaxSlots; slot += stride) {
    if (!taken[slot]) return slot;
  }
  return first;
}

// The columns stand against the container's left and right edges, the container spanning the
// canvas's width on this screen, so every panel is wholly on screen.
platform::engine::Vector3 PanelShowUseItem::SlotPosition(int slot) {
  const bool left = slot % 2 == 0;
  const auto* area = Modules::containMesItems ? Modules::containMesItems->GetComponent<platform::ui::RectTransform>() : nullptr;
  const platform::engine::Object* original = PanelTemplate(left);
  const auto* panel = original ? original->GetComponent<platform::ui::RectTransform>() : nullptr;
  const float width = area ? area->Width() : kReferenceWidth;
  const float panelWidth = panel ? panel->Width() : kPanelWidth;
  const float x = 0.5f * width - kColumnMargin - 0.5f * panelWidth;
  return {left ? -x : x, RowHeight(slot), 0};
}

PanelShowUseItem* PanelShowUseItem::SetPanelShowItem(TypeItems codeItem, platform::render::Sprite* icon) {
  if (PanelShowUseItem* panel = FindPanel(codeItem)) {
    // The same power-up again: a full new duration from now, even while the panel was closing.
    if (panel->closing) {
      panel->CancelInvoke(&PanelShowUseItem::DestroyPanel);
      panel->closing = false;
    }
    FireOpen(panel->GetObject());
    panel->ResetTime(Modules::GetTimeItemUse(codeItem));
    if (panel->imgProgressBar) panel->imgProgressBar->SetFillAmount(1);
    return panel;
  }
  platform::engine::Object* contain = Modules::containMesItems;
  if (!contain) return nullptr;
  const int slot = ChooseSlot();
  const bool left = slot % 2 == 0;
  BuildPool();
  PanelShowUseItem* panel = FreePanel(*contain, left);
  // A pool emptied by something else (a panel destroyed outside it) is refilled by one copy.
  if (!panel) panel = MakePanel(*contain, left);
  if (!panel) return nullptr;
  platform::engine::Object* copy = &panel->GetObject();
  panel->ReturnToPool();  // a clean panel, whatever its last use left behind
  copy->SetLocalPosition(SlotPosition(slot));
  copy->SetActive(true);
  panel->numberSlot = slot;
  panel->codeItemNow = codeItem;
  panel->timeUseItem = Modules::GetTimeItemUse(codeItem);
  // Counted from now: the first physics step already sees the drawn duration.
  panel->ResetTime(panel->timeUseItem);
  if (platform::engine::Object* iconObject = copy->FindChild("Icon")) {
    if (auto* image = iconObject->GetComponent<platform::ui::Image>()) {
      // The icons belong to the icon catalogue, which outlives the panel: pointed at, not owned (an
      // empty owner, so no control block is allocated for it).
      image->SetSprite(icon ? std::shared_ptr<platform::render::Sprite>(std::shared_ptr<platform::render::Sprite>(), icon) : nullptr);
    }
  }
  if (!panel->imgProgressBar) {
    if (platform::engine::Object* bar = copy->FindChild("RunTime")) panel->imgProgressBar = bar->GetComponent<platform::ui::Image>();
  }
  if (panel->imgProgressBar) panel->imgProgressBar->SetFillAmount(1);
  if (platform::engine::Object* number = copy->FindChild("Number")) {
    if (auto* text = number->GetComponent<platform::ui::Text>()) {
      text->SetText(codeItem == TypeItems::hoverboard ? std::to_string(Modules::totalSkis - 1) : std::string());
    }
  }
  FireOpen(*copy);
  return panel;
}

void PanelShowUseItem::BuildPool() {
  platform::engine::Object* contain = Modules::containMesItems;
  if (!contain) return;
  int count[2] = {0, 0};  // right, left
  for (size_t i = 0; i < contain->ChildCount(); ++i) {
    platform::engine::Object* child = contain->Child(i);
    auto* panel = child && !child->IsDestroyed() ? child->GetComponent<PanelShowUseItem>() : nullptr;
    if (panel) ++count[panel->leftColumn ? 1 : 0];
  }
  for (int side = 0; side < 2; ++side) {
    for (int n = count[side]; n < kPoolPerColumn; ++n) {
      if (!MakePanel(*contain, side == 1)) break;
    }
  }
}

void PanelShowUseItem::HideAll() {
  platform::engine::Object* contain = Modules::containMesItems;
  if (!contain) return;
  for (size_t i = 0; i < contain->ChildCount(); ++i) {
    if (PanelShowUseItem* panel = PanelOf(contain->Child(i))) panel->ReturnToPool();
  }
}
}  // namespace core
