#pragma once
// Resumable routines on C++20 coroutines. A routine is a member function returning Routine and
// using co_await on the waits below; Component::StartRoutine runs it at once up to its first wait,
// then the engine resumes it once per frame when its wait is over (after Update, before LateUpdate).
//
//   engine::Routine PageTop::FetchScores() {
//     auto request = http.PostForm(url, fields);
//     co_await engine::WaitFor(request);
//     ...
//   }
//
// Build a WaitUntil with braces (WaitUntil{[x] { ... }}) or through WaitFor: g++ 12 destroys the
// captures of a parenthesised WaitUntil(lambda) twice inside a coroutine.

#include <coroutine>
#include <functional>
#include <utility>

namespace platform::engine {

enum class WaitKind { None, NextFrame, GameSeconds, UnscaledSeconds, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;                 // game or unscaled time, by wait kind
    std::function<bool()> condition;     // WaitKind::Until

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();          // logs and ends the routine
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle) handle.destroy();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }

  Handle Release() { return std::exchange(handle, {}); }

 private:
  Handle handle;
};

// Waits one frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (held up while the time scale is 0).
struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits `seconds` of real time (runs on while the time scale is 0).
struct WaitSecondsUnscaled {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until `condition` holds; it is tested once per frame.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = WaitKind::Until;
    h.promise().condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

// Waits until a request object (anything with IsDone()) has finished.
template <class Request>
WaitUntil WaitFor(Request request) {
  return WaitUntil{[request] { return request->IsDone(); }};
}

}  // namespace platform::engine
