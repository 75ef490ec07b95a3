#pragma once
// A power-up's timer panel on the in-run screen, one per power-up in use, a child of containMesItems.
// Panels stand in two columns against the container's edges (even slots left, odd slots right,
// row = slot / 2); while the player owns head starts or score boosters their buttons hold the left
// column, and new timers take the right one. The panel counts its duration in physics steps, shows
// the remaining share on its "RunTime" fill, and at the end closes and ends its power-up on the
// runner; the panels above it in its column then move down one row.
//
// The panels are a pool built with the scene (BuildPool, kPoolPerColumn hidden copies of each column's
// template under containMesItems): a timer takes a hidden panel of its column and an ended one is
// hidden again, so no panel is created or destroyed during a run. A panel "on show" is a shown one.
//
// Column settling: a push (PushDown) makes the panel slide down to its row's height at speedSettle
// reference pixels a second and stop there, which is what the panels' 2D bodies falling onto each
// other gave; a panel created in its row stays where it is.

#include "core/TypeItems.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace platform::ui {
class Image;
}  // namespace platform::ui
namespace platform::render {
class Sprite;
}  // namespace platform::render

namespace core {
class PanelShowUseItem : public platform::engine::Behaviour<PanelShowUseItem> {
 public:
  static constexpr const char* kClassName = "PanelShowUseItem";
  static void Register(platform::engine::ClassBuilder<PanelShowUseItem>& b);

  void Start() override;
  void Update() override;       // the column settling
  void FixedUpdate() override;  // the count

  // Restarts the timer: a fresh duration drawn from newTime (seconds), rounded and counted in physics steps.
  void ResetTime(platform::engine::Vector2 newTime);
  void RemovePanel(bool handleContentInput);  // the panel closes at the next physics step
  void SetClosePanel();                       // the close: fill 0, "TriClose", DestroyPanel after 0.3 s
  void DestroyPanel();                        // ends the power-up (with handleContent), closes the gap, goes
  void PushDown();                            // settles into the row of numberSlot
  void ReturnToPool();                        // hidden and ready for the next timer; nothing is ended

  // Shows the timer of a power-up: a panel already on show for the kind restarts, otherwise a new one
  // takes the first free slot of the slot rule. Returns the panel (nullptr without the container or templates).
  static PanelShowUseItem* SetPanelShowItem(TypeItems codeItem, platform::render::Sprite* icon);
  static PanelShowUseItem* FindPanel(TypeItems codeItem);  // the panel of the kind on show, if any
  static int ChooseSlot();                                 // the slot a new panel takes
  static platform::engine::Vector3 SlotPosition(int slot);           // where a panel of the slot is created
  // Fills the pool of containMesItems up to kPoolPerColumn panels a column (nothing without the
  // container or a template); SetPanelShowItem builds it too when the scene has not.
  static void BuildPool();
  static void HideAll();  // every panel back in the pool (the game reset), without ending power-ups
  static float RowHeight(int slot) { return static_cast<float>(slot / 2) * kRowHeight; }

  static constexpr float kRowHeight = 60;
  static constexpr float kColumnMargin = 5;      // reference pixels between a column and the screen's edge
  static constexpr float kReferenceWidth = 480;  // the container's width when it has no rectangle
  static constexpr float kPanelWidth = 230;      // a panel's width when its template has no rectangle
  static constexpr float kCloseTime = 0.3f;
  static constexpr int kPoolPerColumn = 6;  // one panel for each timed power-up, in either column

  int numberSlot = 0;
  TypeItems codeItemNow = TypeItems::coin;
  platform::engine::Vector2 timeUseItem{0, 0};
  int totalTime = 0;
  int runTimeCool = 0;
  platform::ui::Image* imgProgressBar = nullptr;
  bool handleContent = true;
  bool closing = false;         // SetClosePanel has run; DestroyPanel is pending
  bool settling = false;        // sliding down to its row
  float speedSettle = 600;
  bool leftColumn = false;      // a copy of the left column's template (even slots)

 private:
  bool CountsNow() const;
  bool drawn = false;           // a duration has been drawn (the panel's creation draws the first)
};
}  // namespace core
