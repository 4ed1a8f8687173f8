// Threads that take jobs from one queue. The pool starts a thread whenever a job would
// otherwise wait, up to its cap. With an idle limit a thread that has had nothing to do for
// that long ends; without one it stays. Threads are never joined: the pool's state lives as
// long as its last thread, so dropping the pool never waits.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace platform::runtime::detail {

class ThreadPool {
 public:
  ThreadPool(std::size_t max_threads, std::optional<std::chrono::milliseconds> idle_limit);
  ~ThreadPool();  // the threads end once the queue is empty
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Queues the job. An exception from it is logged and ends only that job.
  void post(std::function<void()> job);

  // Threads alive now.
  std::size_t thread_count() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform::runtime::detail
