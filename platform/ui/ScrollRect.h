#pragma once
// A scroll view: dragging moves its content inside the viewport (its own rectangle unless one is set).
// Elastic views let the content be pulled past its ends and spring back (elasticity = the time it takes,
// in seconds); clamped ones stop at the ends. With inertia the content glides on after release and
// slows by decelerationRate per second (0.135: down to 13.5 % of its speed after one second).
// Motion runs on unscaled time, so lists still move while the game is paused.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/render/SlotList.h"
#include "platform/ui/PointerHandler.h"

namespace platform::ui {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public engine::Behaviour<ScrollRect>, public PointerHandler {
 public:
  static constexpr const char* kClassName = "ScrollRect";
  static void Register(engine::ClassBuilder<ScrollRect>& b);

  void OnEnable() override;
  void OnDisable() override;

  engine::Vector2 Velocity() const { return velocity; }                 // canvas units per second
  void SetVelocity(engine::Vector2 value) { velocity = value; }
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging; }
  // 0 at the bottom (left) end, 1 at the top (right) end; setting it moves the content there.
  float VerticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float value);
  float HorizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value);

  // One frame of gliding and springing back (the interface system calls it every frame).
  void UpdateMotion(float unscaledDeltaTime);

  std::uint32_t HandledPointerEvents() const override { return kPointerDrag; }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;        // nullptr: its own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

 private:
  template <class> friend class render::SlotList;
  friend class UISystem;
  RectTransform* View() const;
  bool UpdateBounds();                      // false without content or view
  engine::Vector2 CalculateOffset(engine::Vector2 delta) const;
  void SetContentPosition(engine::Vector2 position);
  bool PointerToView(engine::Vector2 screen, engine::Vector2& local) const;
  float NormalizedPosition(int axis);
  void SetNormalizedPosition(int axis, float value);

  engine::Vector2 velocity;
  bool dragging = false;
  engine::Vector2 pointerStart;                     // in view space, when the drag began
  engine::Vector2 contentStart;                     // content's anchored position then
  engine::Vector2 previousPosition;                 // content's anchored position last frame
  render::Rect viewBounds;                          // view rectangle in view space
  render::Rect contentBounds;                       // content rectangle in view space, grown to the view's size
  render::ListSlot uiSlot;                          // place in the interface system's list
};

}  // namespace platform::ui
