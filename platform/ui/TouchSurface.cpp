/*
 * Stays in UISystem's list while enabled and turns each press, hold and release from it into a
 * message sent by name.
 */
#include "platform/ui/TouchSurface.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UISystem.h"

namespace platform::ui {

void TouchSurface::Register(engine::ClassBuilder<TouchSurface>& b) {
  b.Ref("target", &TouchSurface::target);
  b.Field("pressMethod", &TouchSurface::pressMethod);
  b.Field("holdMethod", &TouchSurface::holdMethod);
  b.Field("releaseMethod", &TouchSurface::releaseMethod);
}

void TouchSurface::OnEnable() { GetObject().GetEngine().GetSystem<UISystem>().AddTouchSurface(this); }

void TouchSurface::OnDisable() { GetObject().GetEngine().GetSystem<UISystem>().RemoveTouchSurface(this); }

void TouchSurface::Call(const std::string& method) {
  if (method.empty()) return;
  engine::Object* receiver = target ? target : &GetObject();
  // Checked on every call, since the receiver may be destroyed between a press and its release.
  if (receiver->IsDestroyed()) return;
  receiver->SendMessage(method, engine::Value{}, true);
}

}  // namespace platform::ui
