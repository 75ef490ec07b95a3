#pragma once
// What a widget component does with the pointer. The interface system sends a press to the nearest
// component, from the pressed widget upwards, that takes presses; the drag to the nearest that takes
// drags; the click to the nearest that takes clicks, when the pointer is released over it. A drag that
// goes to another component than the press (a list dragged from one of its buttons) cancels the press.

#include "platform/engine/Vector2.h"

#include <cstdint>

namespace platform::ui {

enum PointerEventMask : std::uint32_t {
  kPointerPress = 1u << 0,   // OnPointerDown / OnPointerUp
  kPointerClick = 1u << 1,   // OnPointerClick
  kPointerDrag = 1u << 2,    // OnBeginDrag / OnDrag / OnEndDrag
};

struct PointerEventData {
  engine::Vector2 position;          // screen pixels, origin bottom-left
  engine::Vector2 pressPosition;     // where the press began
  engine::Vector2 delta;             // movement since the last event
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual std::uint32_t HandledPointerEvents() const = 0;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace platform::ui
