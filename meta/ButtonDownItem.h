#pragma once
// A shop row that opens to show its description and closes again: a press starts the row's height
// moving from minHeightItem to maxHeightItem (or back) over timeRun physics steps, and closes every
// other open row of the list. While a row moves, the scroll view neither springs nor glides, and a
// press is ignored. A row opened low on the screen (below pointWorld on the 480 x 800 reference
// screen) also pulls objParent up by as much as it grows, so it opens upwards into view.

#include "platform/engine/Behaviour.h"

namespace platform::ui {
class LayoutElement;
class ScrollRect;
}  // namespace platform::ui

namespace meta {
class ButtonDownItem : public platform::engine::Behaviour<ButtonDownItem> {
 public:
  static constexpr const char* kClassName = "ButtonDownItem";
  static void Register(platform::engine::ClassBuilder<ButtonDownItem>& b);

  void Awake() override;        // the scroll view's settings saved, the step worked out
  void FixedUpdate() override;  // one step of a movement

  void ButtonClick();           // opens or closes the row
  void ButtonDown();            // where the press began (for pullUp)
  void ButtonUp();
  void CloseItemOther();        // every other open row of listItems starts closing
  void TurnOnEffectScroll();    // the scroll view's own spring and glide back
  void TurnOffEffectScroll();   // neither, while a row moves

  platform::engine::Object* listItems = nullptr;  // its children are the rows
  float minHeightItem = 84, maxHeightItem = 160;
  int timeRun = 10;
  bool statusOpen = false;
  platform::engine::Object* objParent = nullptr;   // moved with the row when it opens upwards
  platform::ui::ScrollRect* myScrollrect = nullptr;
  float pointWorld = 240;
  float originElas = 0.1f, originDeceler = 0.135f;
  platform::ui::LayoutElement* layoutEdit = nullptr;
  float stepRun = 0;
  bool mesRun = false;
  int runTime = 0;
  int typeRun = 0;
  bool pullUp = false;

 private:
  void StartMove(int direction);
  float pressHeight = 400;  // the press's height on the reference screen
};
}  // namespace meta
