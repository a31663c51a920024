#pragma once
// Resumable routines: C++20 coroutines stepped once a frame by the world.
//
//   Routine Blink() {
//     for (;;) { co_await WaitSeconds(0.2f); Toggle(); }
//   }
//   StartRoutine(Blink());
//
// A routine runs synchronously until its first co_await when started, then resumes in the
// routine phase of the frame once its wait is over. It belongs to the script that started it
// and ends when that script is disabled or destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

enum class WaitKind { None, Frame, ScaledSeconds, RealSeconds, Until };

struct WaitState {
  WaitKind kind = WaitKind::None;
  int64_t frame = 0;      // frame count at suspension (Frame)
  double until = 0;       // absolute time to reach (ScaledSeconds, RealSeconds)
  std::function<bool()> condition;  // Until
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::coroutine_handle<promise_type> child;  // nested routine being awaited, owned here
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    ~promise_type() {
      if (child) child.destroy();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine inside another runs it to completion as a nested routine.
  bool await_ready() const noexcept { return done(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitables. Each records its condition in the awaiting routine's promise; the world checks it.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Seconds of scaled game time; never completes while the time scale is 0.
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Seconds of real time, whatever the time scale.
struct WaitRealSeconds {
  float seconds;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked once a frame in the routine phase; passes at once when already true.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

using RoutineId = uint64_t;

}  // namespace eng
