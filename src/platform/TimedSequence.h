#pragma once
// Resumable routines owned by a component, as C++20 coroutines:
//   TimedSequence Countdown() { Show(3); co_await Wait(1.f); Show(2); co_await NextFrame(); }
// Started with Component::StartSequence; they run their first step at once, resume in game
// time (a time scale of 0 holds them) and are destroyed with their component.
#include <coroutine>
#include <exception>
#include <utility>

namespace sr {

class TimedSequence {
 public:
  struct promise_type {
    enum class Wake { Time, Frame };
    Wake wake = Wake::Frame;
    double resumeAt = 0;

    TimedSequence get_return_object() {
      return TimedSequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  TimedSequence() = default;
  explicit TimedSequence(Handle h) : h_(h) {}
  TimedSequence(TimedSequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  TimedSequence& operator=(TimedSequence&& o) noexcept {
    if (this != &o) { Destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  ~TimedSequence() { Destroy(); }

  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }

 private:
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// co_await Wait(seconds): resume once that much game time has passed.
struct Wait {
  explicit Wait(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedSequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame that advances game time.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedSequence::Handle h) const noexcept {
    h.promise().wake = TimedSequence::promise_type::Wake::Frame;
  }
  void await_resume() const noexcept {}
};

}  // namespace sr

#include "platform/Time.h"

inline void sr::Wait::await_suspend(TimedSequence::Handle h) const noexcept {
  h.promise().wake = TimedSequence::promise_type::Wake::Time;
  h.promise().resumeAt = Time::timeExact() + seconds;
}
