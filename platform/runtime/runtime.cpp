#include "platform/runtime/runtime.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/runtime/exception_log.h"
#include "platform/runtime/thread_pool.h"

namespace platform::runtime {
namespace {

constexpr std::size_t kMaxBlockingThreads = 64;
constexpr std::chrono::milliseconds kBlockingIdleLimit = std::chrono::seconds(10);

struct RunTime {
  detail::ThreadPool workers{worker_count(), std::nullopt};
  detail::ThreadPool blocking{kMaxBlockingThreads, kBlockingIdleLimit};
};

// Made on first use and never destroyed: tasks still running at exit are abandoned with the
// process, and no static destructor waits for them.
RunTime& run_time() {
  static RunTime* const instance = new RunTime;
  return *instance;
}

}  // namespace

std::size_t worker_count() {
  return std::max<std::size_t>(2, std::thread::hardware_concurrency());
}

void Task::promise_type::unhandled_exception() noexcept { detail::log_current_exception(); }

Task::~Task() {
  if (handle_) handle_.destroy();
}

void spawn(Task task) {
  std::coroutine_handle<Task::promise_type> handle = std::exchange(task.handle_, {});
  if (handle) detail::resume_on_worker(handle);
}

void spawn_fn(std::function<void()> fn) { run_time().workers.post(std::move(fn)); }

namespace detail {

void submit_blocking(std::function<void()> job) { run_time().blocking.post(std::move(job)); }

void resume_on_worker(std::coroutine_handle<> h) {
  run_time().workers.post([h] { h.resume(); });
}

}  // namespace detail
}  // namespace platform::runtime
