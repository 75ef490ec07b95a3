#pragma once
// A canvas on a screen of a chosen size, helpers that build widgets on it, a finger that presses,
// moves and releases through engine::Input, and a component that records what the widgets call.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UISystem.h"

#include <string>
#include <vector>

namespace platform::ui::test {

class UiRecorder : public engine::Behaviour<UiRecorder> {
 public:
  static constexpr const char* kClassName = "UiRecorder";
  static void Register(engine::ClassBuilder<UiRecorder>& b) {
    b.Method("OnClick", &UiRecorder::OnClick);
    b.Method("OnClickWith", &UiRecorder::OnClickWith);
    b.Method("OnValue", &UiRecorder::OnValue);
    b.Method("OnEndEdit", &UiRecorder::OnEndEdit);
    b.Method("Down", &UiRecorder::Down);
    b.Method("Stay", &UiRecorder::Stay);
    b.Method("Up", &UiRecorder::Up);
  }
  void OnClick() { ++clicks; }
  void OnClickWith(std::string argument) { arguments.push_back(std::move(argument)); }
  void OnValue(float v) { values.push_back(v); }
  void OnEndEdit(std::string text) { edits.push_back(std::move(text)); }
  // A touch handler in the way the run's page reads touches: one swipe per press, from engine::Input.
  void Down() {
    ++downs;
    start = engine::Input::Current().PointerPosition();
    swipeOpen = true;
  }
  void Stay() {
    ++stays;
    if (!swipeOpen) return;
    const engine::Vector2 p = engine::Input::Current().PointerPosition();
    const float dx = p.x - start.x, dy = p.y - start.y;
    if (std::abs(dx) > 50 && std::abs(dx) > std::abs(dy)) swipes.push_back(dx > 0 ? "right" : "left");
    else if (std::abs(dy) > 50) swipes.push_back(dy > 0 ? "up" : "down");
    else return;
    swipeOpen = false;
  }
  void Up() {
    ++ups;
    swipeOpen = false;
  }

  int clicks = 0;
  std::vector<std::string> arguments;
  std::vector<float> values;
  std::vector<std::string> edits;
  int downs = 0, stays = 0, ups = 0;
  std::vector<std::string> swipes;

 private:
  engine::Vector2 start;
  bool swipeOpen = false;
};

class UiScene {
 public:
  explicit UiScene(int width = 480, int height = 800) {
    engine.GetInput().SetScreenSize(width, height);
    canvasObject = engine.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    recorderObject = engine.CreateObject("Recorder");
    recorder = recorderObject->AddComponent<UiRecorder>();
  }

  // A rectangle at `position` (canvas units from the parent's centre) of `size`, with an image when asked.
  engine::Object* Panel(const std::string& name, engine::Object* parent, engine::Vector2 position, engine::Vector2 size, bool withImage = true) {
    engine::Object* o = engine.CreateObject(name, parent ? parent : canvasObject);
    RectTransform* rt = RectTransform::Ensure(*o);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    if (withImage) o->AddComponent<Image>();
    return o;
  }

  Button* MakeButton(const std::string& name, engine::Object* parent, engine::Vector2 position, engine::Vector2 size) {
    engine::Object* o = Panel(name, parent, position, size);
    auto* b = o->AddComponent<Button>();
    b->targetGraphic = o->GetComponent<Image>();
    b->AddOnClick(recorderObject, "OnClick");
    return b;
  }

  // A vertical list: a view of `viewSize` whose content (as wide as the view, `contentHeight` high)
  // hangs from the view's top.
  ScrollRect* MakeScrollList(engine::Vector2 viewSize, float contentHeight) {
    engine::Object* view = Panel("View", nullptr, {0, 0}, viewSize);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* content = Panel("Content", view, {0, 0}, {0, 0}, false)->GetComponent<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, contentHeight});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    return scroll;
  }

  // Screen point of a canvas point (canvas units from the canvas centre).
  engine::Vector2 Screen(engine::Vector2 canvasPoint) const {
    const engine::Vector3 w = canvasObject->TransformPoint({canvasPoint.x, canvasPoint.y, 0});
    return {w.x, w.y};
  }

  void Frame() { engine.Frame(1.0 / 60); }
  void Press(engine::Vector2 screen) { Send(engine::InputEventKind::PointerDown, screen); }
  void Move(engine::Vector2 screen) { Send(engine::InputEventKind::PointerMove, screen); }
  void Release(engine::Vector2 screen) { Send(engine::InputEventKind::PointerUp, screen); }
  void Tap(engine::Vector2 screen) {
    Press(screen);
    Release(screen);
  }
  UISystem& Ui() { return engine.GetSystem<UISystem>(); }

  engine::Engine engine;
  engine::Object* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  engine::Object* recorderObject = nullptr;
  UiRecorder* recorder = nullptr;

 private:
  void Send(engine::InputEventKind kind, engine::Vector2 screen) {
    engine::InputEvent e;
    e.kind = kind;
    e.position = screen;
    engine.GetInput().Queue(e);
    Frame();
  }
};

}  // namespace platform::ui::test
