// For the tests of this directory: a count that threads raise and wait on. Every wait gives
// up after a generous limit, so a faulty pool fails its test instead of hanging it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace platform::runtime::testing {

class Gate {
 public:
  void arrive() {
    std::lock_guard lock(mutex_);
    ++count_;
    changed_.notify_all();
  }

  // Whether the count reached n.
  bool wait_for(std::size_t n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return count_ >= n; });
  }

  bool arrive_and_wait_for(std::size_t n) {
    arrive();
    return wait_for(n);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t count_ = 0;
};

// What a test shares with its jobs, by pointer, so that a failed test cannot leave them
// holding a dead frame.
struct Shared {
  Gate started;
  Gate done;
  std::atomic<int> passed = 0;
};

}  // namespace platform::runtime::testing
