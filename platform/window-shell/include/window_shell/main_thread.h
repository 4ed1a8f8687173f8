// One way onto the main thread.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/base/result.h"

namespace window_shell {

bool on_main_thread();

// Queues `fn` to run on the main thread (at once when called there). False when the loop has ended.
bool post_to_main(std::function<void()> fn);

inline constexpr const char kLoopEnded[] = "the event loop has ended";

// Runs `fn` on the main thread and waits for its value (at once when called there).
template <class F>
auto run_on_main(F fn) -> platform::Result<std::conditional_t<std::is_void_v<std::invoke_result_t<F&>>, bool,
                                                              std::invoke_result_t<F&>>> {
  using R = std::invoke_result_t<F&>;
  using V = std::conditional_t<std::is_void_v<R>, bool, R>;
  if (on_main_thread()) {
    if constexpr (std::is_void_v<R>) {
      fn();
      return true;
    } else {
      return fn();
    }
  }
  auto promise = std::make_shared<std::promise<V>>();
  auto future = promise->get_future();
  bool posted = post_to_main([promise, fn = std::move(fn)]() mutable {
    if constexpr (std::is_void_v<R>) {
      fn();
      promise->set_value(true);
    } else {
      promise->set_value(fn());
    }
  });
  if (!posted) return platform::err(kLoopEnded);
  // A job dropped unrun (the loop ended meanwhile) breaks the promise.
  try {
    return future.get();
  } catch (const std::future_error&) {
    return platform::err(kLoopEnded);
  }
}

}  // namespace window_shell
