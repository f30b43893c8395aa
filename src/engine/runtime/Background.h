#pragma once
// Work off the frame. Where the build has threads it starts on one at once; the web build has
// one thread, so there the work waits and runs at the first call that needs its result.
// Ready() says whether the result can be had without waiting, and in the one-thread build it
// runs the work then: a check that only looked would see "not ready" forever.
#include <chrono>
#include <future>
#include <utility>

namespace sr {

#if defined(__EMSCRIPTEN__)
inline constexpr std::launch kBackgroundLaunch = std::launch::deferred;
#else
inline constexpr std::launch kBackgroundLaunch = std::launch::async;
#endif

template <typename F>
auto StartBackground(F&& work) {
  return std::async(kBackgroundLaunch, std::forward<F>(work));
}

template <typename T>
bool Ready(std::future<T>& f) {
  if (!f.valid()) return false;
  std::future_status s = f.wait_for(std::chrono::seconds(0));
  if (s == std::future_status::deferred) {
    f.wait();  // runs it
    return true;
  }
  return s == std::future_status::ready;
}

}  // namespace sr
