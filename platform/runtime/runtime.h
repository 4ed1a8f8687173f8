// The process-wide async run time: worker threads for detached tasks and a blocking pool.
//
// A task is a C++20 coroutine returning `Task`. `spawn` starts it on a worker; inside it,
// `co_await blocking(f)` runs f on the blocking pool and resumes the task on a worker
// afterwards, so a lock wait or a network call never holds a worker.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform::runtime {

// A detached coroutine: it starts when spawned and frees itself when it ends.
class Task {
 public:
  struct promise_type {
    Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;  // logs and ends the task
  };

  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&&) = delete;
  ~Task();  // a task that was never spawned is destroyed unrun

 private:
  explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
  friend void spawn(Task task);
};

// Starts the task on a worker thread of the run time (created on first use). Detached.
void spawn(Task task);

// Runs a plain function on a worker thread. Detached.
void spawn_fn(std::function<void()> fn);

// How many worker threads the run time has: one per core, at least 2.
std::size_t worker_count();

namespace detail {
void submit_blocking(std::function<void()> job);
void resume_on_worker(std::coroutine_handle<> h);
}  // namespace detail

// Awaitable: runs `fn` on the blocking pool; the awaiting task resumes on a worker.
// It yields the function's result, or nothing when the function ended without one (it threw);
// for a function returning void, whether it returned.
//
// `fn` is called in place, so it is a named object that outlives the co_await:
//   auto read = [path] { return read_file(path); };
//   std::optional<std::string> text = co_await blocking(read);
// Temporaries are refused on purpose: g++ 12 destroys a lambda or other aggregate temporary
// twice when it is made inside a co_await expression.
template <class F>
auto blocking(F& fn) {
  using R = std::invoke_result_t<F&>;
  using Value = std::conditional_t<std::is_void_v<R>, bool, R>;
  struct Awaiter {
    F& fn;
    std::optional<Value> result;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
      detail::submit_blocking([this, h] {
        try {
          if constexpr (std::is_void_v<R>) {
            fn();
            result.emplace(true);
          } else {
            result.emplace(fn());
          }
        } catch (...) {
          result.reset();
        }
        detail::resume_on_worker(h);
      });
    }
    auto await_resume() {
      if constexpr (std::is_void_v<R>) {
        return result.has_value();
      } else {
        return std::move(result);
      }
    }
  };
  return Awaiter{fn, std::nullopt};
}

}  // namespace platform::runtime
