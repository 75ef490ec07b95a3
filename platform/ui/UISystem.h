#pragma once
// The interface's turn in the frame (BeginFrame, right after input is applied): canvases follow the
// screen size, layout groups place their children, and the pointer is routed like a finger on a touch
// screen. A press goes to the topmost widget under it that takes presses (raycastTarget): later
// siblings draw over earlier ones, children over their parents, and canvases by sortingOrder (then by
// their place in the scene). That widget keeps the press: it gets the drag and the release, and a button
// clicks when the release is over it. A press that no widget takes goes to the touch surfaces (press,
// hold each frame, release). Game code that reads engine::Input itself asks IsPointerConsumed() to
// leave alone a touch that a widget took. Typed text goes to the input field being edited.
// Layout runs again at EndFrame, so the frame is drawn laid out.

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Vector2.h"
#include "platform/render/SlotList.h"
#include "platform/ui/PointerHandler.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Canvas;
class ContentSizeFitter;
class Graphic;
class InputField;
class LayoutGroup;
class ScrollRect;
class TouchSurface;
}  // namespace platform::ui
namespace platform::engine {
class Component;
class Engine;
class Object;
}  // namespace platform::engine

namespace platform::ui {
class UISystem : public engine::EngineSystem {
 public:
  explicit UISystem(engine::Engine& owner);

  void BeginFrame() override;
  void EndFrame() override;
  void ComponentRemoved(engine::Component* component) override;
  void SceneUnloading() override;

  // The topmost raycast target under a screen point, nullptr when there is none.
  Graphic* Raycast(engine::Vector2 screen) const;
  // The pointer is down (pressed, held or released this frame) over a widget that takes presses.
  bool PointerOverWidget() const;
  // The current press (pressed, held or released this frame) started on a widget: not the run's touch.
  bool IsPointerConsumed() const { return pressActive && pressConsumed; }
  engine::Component* PressedComponent() const { return press.component; }   // the widget holding the press

  // Typed text from the platform, applied to the field being edited at the next frame (and dropped
  // when no field is being edited). Control characters in `utf8` are dropped.
  void QueueTextInput(std::string_view utf8);
  void QueueBackspace();
  void QueueSubmit();                                  // Return also submits
  InputField* FocusedField() const { return focusedField; }

  // Lays out every canvas now (the frame does it too), for code that reads positions right after building.
  void UpdateLayout();
  // The pointer distance that starts a drag, in screen pixels (10 reference pixels).
  float DragThreshold() const;

  // Bookkeeping by the widgets themselves.
  void AddGraphic(Graphic* g);
  void RemoveGraphic(Graphic* g);
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddScrollRect(ScrollRect* s);
  void RemoveScrollRect(ScrollRect* s);
  void AddLayoutGroup(LayoutGroup* g);
  void RemoveLayoutGroup(LayoutGroup* g);
  void AddFitter(ContentSizeFitter* f);
  void RemoveFitter(ContentSizeFitter* f);
  void AddTouchSurface(TouchSurface* t);
  void RemoveTouchSurface(TouchSurface* t);
  void SetFocusedField(InputField* field);
  void FocusLost(InputField* field);
  const std::vector<Graphic*>& Graphics() const { return graphics.Items(); }    // live widgets, any order
  const std::vector<Canvas*>& Canvases() const { return canvases.Items(); }

 private:
  struct Handler {
    engine::Component* component = nullptr;
    PointerHandler* handler = nullptr;
    bool Live() const;
  };
  struct LayoutWork {
    int depth = 0;
    int kind = 0;                     // 0 fitter, 1 group: a fitter sizes its object before the group fills it
    engine::Component* component = nullptr;
  };

  void RoutePointer();
  void PointerPressed(engine::Vector2 position);
  void PointerMoved(engine::Vector2 position);
  void PointerReleased(engine::Vector2 position);
  void ApplyTextInput();
  static Handler FindHandler(engine::Object* from, std::uint32_t events);
  bool DrawsAbove(const Graphic& a, const Graphic& b) const;   // a over b
  bool ComesLater(const engine::Object* a, const engine::Object* b) const;     // a after b in scene order
  int RootIndex(const engine::Object* root) const;
  void CancelPress();                                          // forgets the press
  void AbortPress();                                           // lets go of it, then forgets it

  engine::Engine& engine;
  render::SlotList<Graphic> graphics{512};
  render::SlotList<Canvas> canvases{16};
  render::SlotList<ScrollRect> scrollRects{16};
  render::SlotList<LayoutGroup> layoutGroups{64};
  render::SlotList<ContentSizeFitter> fitters{32};
  render::SlotList<TouchSurface> touchSurfaces{4};
  std::vector<LayoutWork> layoutWork;           // reused every frame
  std::vector<TouchSurface*> surfaceWork;       // reused: handlers may change the list

  bool pressActive = false;                     // between a press and its release
  bool pressConsumed = false;                   // the press started on a widget
  bool dragging = false;
  bool eligibleForClick = false;
  Handler press;                                // took the press
  Handler click;                                // clicks if released over it
  Handler drag;                                 // takes the drag
  PointerEventData pointer;
  engine::Vector2 lastPosition;
  mutable std::int64_t overWidgetFrame = -1;    // frame of the cached PointerOverWidget answer
  mutable bool overWidget = false;

  InputField* focusedField = nullptr;
  std::string pendingText;                      // typed text; '\b' backspace, '\n' submit
};
}  // namespace platform::ui

