/*
 * Runs the interface's part of a frame over lists of widgets that add and remove themselves.
 * BeginFrame lays out, routes the pointer, applies typed text and then moves the scroll rects;
 * EndFrame lays out again. A press is resolved once, into separate handlers for press, click and
 * drag, and later frames use those until the release or an abort clears them. Callbacks can
 * disable or destroy widgets, so handlers are tested with Live before a call and ComponentRemoved
 * drops pointers to removed components.
 */
#include "platform/ui/UISystem.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TouchSurface.h"

#include <algorithm>

namespace platform::ui {
namespace {
constexpr size_t kPendingTextCapacity = 256;   // typed bytes kept per frame; more are dropped
constexpr float kDragThresholdReference = 10;  // reference pixels

int Depth(const engine::Object* o) {
  int d = 0;
  for (const engine::Object* p = o->Parent(); p; p = p->Parent()) ++d;
  return d;
}
}  // namespace

bool UISystem::Handler::Live() const { return component && component->IsActiveAndEnabled(); }

UISystem::UISystem(engine::Engine& owner) : engine(owner) {
  layoutWork.reserve(128);
  surfaceWork.reserve(4);
  pendingText.reserve(kPendingTextCapacity);
}

// ---- bookkeeping ----

void UISystem::AddGraphic(Graphic* g) { graphics.Add(g, g->uiSlot); }
void UISystem::RemoveGraphic(Graphic* g) { graphics.Remove(g, g->uiSlot); }
void UISystem::AddCanvas(Canvas* c) { canvases.Add(c, c->uiSlot); }
void UISystem::RemoveCanvas(Canvas* c) { canvases.Remove(c, c->uiSlot); }
void UISystem::AddScrollRect(ScrollRect* s) { scrollRects.Add(s, s->uiSlot); }
void UISystem::RemoveScrollRect(ScrollRect* s) { scrollRects.Remove(s, s->uiSlot); }
void UISystem::AddLayoutGroup(LayoutGroup* g) { layoutGroups.Add(g, g->uiSlot); }
void UISystem::RemoveLayoutGroup(LayoutGroup* g) { layoutGroups.Remove(g, g->uiSlot); }
void UISystem::AddFitter(ContentSizeFitter* f) { fitters.Add(f, f->uiSlot); }
void UISystem::RemoveFitter(ContentSizeFitter* f) { fitters.Remove(f, f->uiSlot); }
void UISystem::AddTouchSurface(TouchSurface* t) { touchSurfaces.Add(t, t->uiSlot); }
void UISystem::RemoveTouchSurface(TouchSurface* t) { touchSurfaces.Remove(t, t->uiSlot); }

void UISystem::SetFocusedField(InputField* field) {
  if (focusedField == field) return;
  InputField* previous = focusedField;
  // Switched before the old field is told, so that if its deactivation reports FocusLost, the new
  // focus is left alone.
  focusedField = field;
  pendingText.clear();  // text typed for the previous field does not spill into this one
  if (previous) previous->DeactivateInputField();
}

void UISystem::FocusLost(InputField* field) {
  if (focusedField == field) focusedField = nullptr;
}

void UISystem::ComponentRemoved(engine::Component* c) {
  if (auto* g = dynamic_cast<Graphic*>(c)) RemoveGraphic(g);
  if (auto* v = dynamic_cast<Canvas*>(c)) RemoveCanvas(v);
  if (auto* s = dynamic_cast<ScrollRect*>(c)) RemoveScrollRect(s);
  if (auto* l = dynamic_cast<LayoutGroup*>(c)) RemoveLayoutGroup(l);
  if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) RemoveFitter(f);
  if (auto* t = dynamic_cast<TouchSurface*>(c)) RemoveTouchSurface(t);
  // Only the handler is forgotten. pressActive and pressConsumed stay set, so the rest of this
  // press is not passed to the touch surfaces.
  if (press.component == c) press = {};
  if (click.component == c) click = {};
  if (drag.component == c) {
    drag = {};
    dragging = false;
  }
  if (focusedField && static_cast<engine::Component*>(focusedField) == c) focusedField = nullptr;
}

void UISystem::SceneUnloading() {
  AbortPress();
  focusedField = nullptr;
  pendingText.clear();
}

// The widgets get their release and end of drag at the last known position, but no click.
void UISystem::AbortPress() {
  if (press.Live()) press.handler->OnPointerUp(pointer);
  if (dragging && drag.Live()) drag.handler->OnEndDrag(pointer);
  CancelPress();
}

void UISystem::CancelPress() {
  press = click = drag = {};
  dragging = false;
  eligibleForClick = false;
  pressConsumed = false;
  pressActive = false;
}

// ---- the frame ----

void UISystem::BeginFrame() {
  // Layout comes first so that the raycast tests this frame's rectangles. Text follows the
  // pointer, so a press that ends the edit takes effect before typed text is handed out.
  UpdateLayout();
  RoutePointer();
  ApplyTextInput();
  const float dt = engine.GetTime().unscaledDeltaTime;
  // Indexed, with the list read afresh on each pass, so a change to it during UpdateMotion leaves
  // no stale iterator.
  for (size_t i = 0; i < scrollRects.Items().size(); ++i) scrollRects.Items()[i]->UpdateMotion(dt);
}

void UISystem::EndFrame() { UpdateLayout(); }

void UISystem::UpdateLayout() {
  const engine::Input& input = engine.GetInput();
  for (Canvas* c : canvases.Items()) c->ApplyScreenSize(input.ScreenWidth(), input.ScreenHeight());
  if (layoutGroups.Size() == 0 && fitters.Size() == 0) return;
  layoutWork.clear();
  // Depth sorts first, then kind: a group at depth 1 runs before a fitter at depth 2, which runs
  // before a group at depth 2.
  for (ContentSizeFitter* f : fitters.Items()) layoutWork.push_back({Depth(f->ObjectPtr()), 0, f});
  for (LayoutGroup* g : layoutGroups.Items()) layoutWork.push_back({Depth(g->ObjectPtr()), 1, g});
  // Outermost first: a group's rectangle is final before it places its children.
  std::sort(layoutWork.begin(), layoutWork.end(), [](const LayoutWork& a, const LayoutWork& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.kind < b.kind;
  });
  for (const LayoutWork& w : layoutWork) {
    if (w.kind == 0) static_cast<ContentSizeFitter*>(w.component)->Apply();
    else static_cast<LayoutGroup*>(w.component)->SetLayout();
  }
}

float UISystem::DragThreshold() const {
  // A 480 pixel wide screen gives 10, a 960 one 20. The width counts as at least 1 because a
  // threshold of 0 would let a motionless finger start a drag.
  return kDragThresholdReference * static_cast<float>(std::max(1, engine.GetInput().ScreenWidth())) / 480.0f;
}

// ---- raycasts ----

int UISystem::RootIndex(const engine::Object* root) const {
  for (size_t i = 0; i < engine.RootCount(); ++i) {
    if (engine.Root(i) == root) return static_cast<int>(i);
  }
  return -1;
}

bool UISystem::ComesLater(const engine::Object* a, const engine::Object* b) const {
  if (a == b) return false;
  if (a->IsChildOf(b)) return true;   // children draw over their parents
  if (b->IsChildOf(a)) return false;
  // Neither object contains the other here. The deeper one climbs to the other's depth, then both
  // climb together until they share a parent, where sibling order decides. Two separate trees meet
  // at a null parent and are compared as roots.
  int da = Depth(a), db = Depth(b);
  while (da > db) { a = a->Parent(); --da; }
  while (db > da) { b = b->Parent(); --db; }
  while (a->Parent() != b->Parent()) {
    a = a->Parent();
    b = b->Parent();
  }
  if (!a->Parent()) return RootIndex(a) > RootIndex(b);
  return a->SiblingIndex() > b->SiblingIndex();
}

// Graphics on different canvases must both have one, as it is read without a check; Raycast skips
// those without a canvas before it compares.
bool UISystem::DrawsAbove(const Graphic& a, const Graphic& b) const {
  const Canvas* ca = a.GetCanvas();
  const Canvas* cb = b.GetCanvas();
  if (ca != cb) {
    if (ca->sortingOrder != cb->sortingOrder) return ca->sortingOrder > cb->sortingOrder;
    return ComesLater(ca->ObjectPtr(), cb->ObjectPtr());
  }
  return ComesLater(a.ObjectPtr(), b.ObjectPtr());
}

Graphic* UISystem::Raycast(engine::Vector2 screen) const {
  Graphic* best = nullptr;
  // The list is not in drawing order, so each graphic that passes the tests is compared with the
  // best so far.
  for (Graphic* g : graphics.Items()) {
    if (!g->raycastTarget || !g->ContainsScreenPoint(screen)) continue;
    const Canvas* canvas = g->GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    if (!CanvasGroup::BlocksRaycastsAt(g->GetObject()) || RectMask2D::ClipsPoint(g->GetObject(), screen)) continue;
    if (!best || DrawsAbove(*g, *best)) best = g;
  }
  return best;
}

bool UISystem::PointerOverWidget() const {
  const engine::Input& input = engine.GetInput();
  if (!input.PointerDown() && !input.PointerHeld() && !input.PointerUp()) return false;
  const std::int64_t frame = engine.GetTime().frameCount;
  // One raycast serves all callers in a frame, so the answer stays the same even if widgets move
  // before the next one.
  if (overWidgetFrame != frame) {
    overWidget = Raycast(input.PointerPosition()) != nullptr;
    overWidgetFrame = frame;
  }
  return overWidget;
}

UISystem::Handler UISystem::FindHandler(engine::Object* from, std::uint32_t events) {
  // Climbs from the graphic that was hit to the nearest object with a fitting handler, so a press
  // on a button's label reaches the button.
  for (engine::Object* o = from; o; o = o->Parent()) {
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      engine::Component* c = o->ComponentAt(i);
      if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
      auto* h = dynamic_cast<PointerHandler*>(c);
      if (h && (h->HandledPointerEvents() & events)) return {c, h};
    }
  }
  return {};
}

// ---- pointer routing ----

void UISystem::RoutePointer() {
  const engine::Input& input = engine.GetInput();
  const engine::Vector2 position = input.PointerPosition();
  if (input.PointerDown()) {
    if (pressActive) AbortPress();  // a release was lost: let go of the old press first
    PointerPressed(position);
  } else if (pressActive && (input.PointerHeld() || input.PointerUp())) {
    PointerMoved(position);
  }
  // Not an else branch: a tap that goes down and up within one frame is pressed and released here.
  // In a later frame the last movement is delivered before the release.
  if (input.PointerUp() && pressActive) PointerReleased(position);
}

void UISystem::PointerPressed(engine::Vector2 position) {
  pressActive = true;
  pointer = {position, position, {}};
  lastPosition = position;
  Graphic* hit = Raycast(position);
  // Any hit counts, even when no handler is found: a plain panel that is a raycast target keeps
  // the press from the touch surfaces.
  pressConsumed = hit != nullptr;
  Handler clicked = hit ? FindHandler(hit->ObjectPtr(), kPointerClick) : Handler{};
  // A press anywhere but on the field being edited ends the edit.
  if (focusedField && clicked.component != static_cast<engine::Component*>(focusedField)) focusedField->DeactivateInputField();
  if (!hit) {
    surfaceWork.assign(touchSurfaces.Items().begin(), touchSurfaces.Items().end());
    for (TouchSurface* t : surfaceWork) t->Press();
    return;
  }
  // Each event is looked up by itself, so for a button in a scrolling list the button can take the
  // press and the list the drag.
  press = FindHandler(hit->ObjectPtr(), kPointerPress);
  click = clicked;
  drag = FindHandler(hit->ObjectPtr(), kPointerDrag);
  eligibleForClick = true;
  dragging = false;
  if (press.Live()) press.handler->OnPointerDown(pointer);
}

void UISystem::PointerMoved(engine::Vector2 position) {
  pointer.delta = position - lastPosition;
  pointer.position = position;
  lastPosition = position;
  if (!pressConsumed) {
    surfaceWork.assign(touchSurfaces.Items().begin(), touchSurfaces.Items().end());
    for (TouchSurface* t : surfaceWork) t->Hold();
    return;
  }
  if (!drag.Live()) return;
  // Measured from where the press began, not from the last frame: with a threshold of 10, a slow 3
  // pixels a frame starts the drag on the fourth frame, at 12.
  if (!dragging && engine::Vector2::Distance(position, pointer.pressPosition) >= DragThreshold()) {
    dragging = true;
    // Dragging a list from one of its buttons moves the list and cancels the button's press.
    if (press.component && press.component != drag.component) {
      if (press.Live()) press.handler->OnPointerUp(pointer);
      press = {};
      eligibleForClick = false;
    }
    drag.handler->OnBeginDrag(pointer);
  }
  // Live is asked again because OnBeginDrag may have disabled the widget. A finger that rests
  // sends no OnDrag.
  if (dragging && drag.Live() && (pointer.delta.x != 0 || pointer.delta.y != 0)) drag.handler->OnDrag(pointer);
}

void UISystem::PointerReleased(engine::Vector2 position) {
  pointer.position = position;
  if (!pressConsumed) {
    surfaceWork.assign(touchSurfaces.Items().begin(), touchSurfaces.Items().end());
    for (TouchSurface* t : surfaceWork) t->Release();
    CancelPress();
    return;
  }
  if (press.Live()) press.handler->OnPointerUp(pointer);
  if (eligibleForClick && click.Live()) {
    // Handlers are compared, not graphics: pressing a button's icon and releasing over its label
    // still clicks.
    Graphic* hit = Raycast(position);
    const Handler under = hit ? FindHandler(hit->ObjectPtr(), kPointerClick) : Handler{};
    if (under.component == click.component) click.handler->OnPointerClick(pointer);
  }
  if (dragging && drag.Live()) drag.handler->OnEndDrag(pointer);
  CancelPress();
}

// ---- typed text ----

void UISystem::QueueTextInput(std::string_view utf8) {
  for (char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    // Backspace and submit are stored in this buffer as control bytes, so typed ones must not get
    // in. The bytes of multi-byte UTF-8 characters are 0x80 or above and pass.
    if (b < 0x20 || b == 0x7f) continue;  // control bytes would read as edit keys here
    if (pendingText.size() >= kPendingTextCapacity) return;
    pendingText.push_back(ch);
  }
}

void UISystem::QueueBackspace() {
  if (pendingText.size() < kPendingTextCapacity) pendingText.push_back('\b');
}

void UISystem::QueueSubmit() {
  if (pendingText.size() < kPendingTextCapacity) pendingText.push_back('\n');
}

void UISystem::ApplyTextInput() {
  // Queued behind the text already waiting, so that text reaches the field before the submit ends
  // the edit.
  if (engine.GetInput().KeyDown(engine::KeyCode::Return)) QueueSubmit();
  if (!focusedField) {
    pendingText.clear();
    return;
  }
  size_t start = 0;
  // Cuts the buffer at the edit marks and keeps their order: a, b, backspace, c, submit becomes
  // append "ab", Backspace, append "c", deactivate. The pass at i == size hands over a last run
  // with no mark after it. Focus is tested on each pass, so once the field has lost it the rest is
  // dropped.
  for (size_t i = 0; i <= pendingText.size() && focusedField; ++i) {
    const bool end = i == pendingText.size();
    if (!end && pendingText[i] != '\b' && pendingText[i] != '\n') continue;
    if (i > start) focusedField->AppendTypedText(std::string_view(pendingText).substr(start, i - start));
    if (!end && pendingText[i] == '\b') focusedField->Backspace();
    if (!end && pendingText[i] == '\n') focusedField->DeactivateInputField();
    start = i + 1;
  }
  pendingText.clear();
}

}  // namespace platform::ui
