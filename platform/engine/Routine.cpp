/*
 * Stores on a routine's promise which clock it waits on and when it is due, and logs routines that
 * end by an exception.
 */
#include "platform/engine/Routine.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace platform::engine {

void Routine::promise_type::unhandled_exception() {
  base::Log(base::LogLevel::Error, "a routine ended with an exception");
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::GameSeconds;
  // The due time is absolute: 2 seconds from 10 gives 12.
  h.promise().resumeAt = Engine::Current().GetTime().gameTime + seconds;
}

void WaitSecondsUnscaled::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::UnscaledSeconds;
  h.promise().resumeAt = Engine::Current().GetTime().unscaledTime + seconds;
}

}  // namespace platform::engine
