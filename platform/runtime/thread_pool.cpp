#include "platform/runtime/thread_pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/runtime/exception_log.h"

namespace platform::runtime::detail {

struct ThreadPool::State {
  State(std::size_t max, std::optional<std::chrono::milliseconds> limit)
      : max_threads(max), idle_limit(limit) {}

  const std::size_t max_threads;
  const std::optional<std::chrono::milliseconds> idle_limit;
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::function<void()>> jobs;
  std::size_t threads = 0;
  std::size_t idle = 0;  // threads waiting for a job
  bool closing = false;

  // The loop of one thread, holding the state alive while it runs.
  static void serve(const std::shared_ptr<State>& s);
};

namespace {

void run_job(std::function<void()>& job) noexcept {
  try {
    job();
  } catch (...) {
    log_current_exception();
  }
}

}  // namespace

void ThreadPool::State::serve(const std::shared_ptr<State>& s) {
  std::unique_lock lock(s->mutex);
  for (;;) {
    if (s->jobs.empty()) {
      if (s->closing) break;
      const auto has_work = [&] { return !s->jobs.empty() || s->closing; };
      ++s->idle;
      bool woke = true;
      if (s->idle_limit) {
        woke = s->ready.wait_for(lock, *s->idle_limit, has_work);
      } else {
        s->ready.wait(lock, has_work);
      }
      --s->idle;
      if (!woke) break;
      continue;
    }
    std::function<void()> job = std::move(s->jobs.front());
    s->jobs.pop_front();
    lock.unlock();
    run_job(job);
    job = nullptr;  // drop what it holds before taking the lock again
    lock.lock();
  }
  --s->threads;
}

ThreadPool::ThreadPool(std::size_t max_threads,
                       std::optional<std::chrono::milliseconds> idle_limit)
    : state_(std::make_shared<State>(max_threads, idle_limit)) {}

ThreadPool::~ThreadPool() {
  std::lock_guard lock(state_->mutex);
  state_->closing = true;
  state_->ready.notify_all();
}

void ThreadPool::post(std::function<void()> job) {
  std::unique_lock lock(state_->mutex);
  state_->jobs.push_back(std::move(job));
  // Each queued job beyond the waiting threads gets a thread of its own, so a job never
  // waits behind a long one unless the cap is reached.
  if (state_->jobs.size() > state_->idle && state_->threads < state_->max_threads) {
    try {
      std::thread([s = state_] { State::serve(s); }).detach();
      ++state_->threads;
    } catch (const std::system_error&) {
      if (state_->threads == 0) {
        // No thread to run it at all: run it here rather than never.
        std::function<void()> mine = std::move(state_->jobs.back());
        state_->jobs.pop_back();
        lock.unlock();
        run_job(mine);
        return;
      }
    }
  }
  state_->ready.notify_one();
}

std::size_t ThreadPool::thread_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->threads;
}

}  // namespace platform::runtime::detail
