#include "platform/runtime/thread_pool.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/runtime/test_gate.h"

namespace platform::runtime::detail {
namespace {

using testing::Gate;
using testing::Shared;

struct Concurrency : Shared {
  std::atomic<int> running = 0;
  std::atomic<int> most_running = 0;
};

TEST(ThreadPoolTest, EveryWaitingJobGetsAThreadUpToTheCap) {
  constexpr std::size_t kJobs = 8;
  ThreadPool pool(kJobs, std::chrono::seconds(10));
  auto shared = std::make_shared<Shared>();
  for (std::size_t i = 0; i < kJobs; ++i) {
    pool.post([shared] {
      // Only true when all jobs run at the same time.
      if (shared->started.arrive_and_wait_for(kJobs)) ++shared->passed;
      shared->done.arrive();
    });
  }
  ASSERT_TRUE(shared->done.wait_for(kJobs));
  EXPECT_EQ(shared->passed, static_cast<int>(kJobs));
  EXPECT_EQ(pool.thread_count(), kJobs);
}

TEST(ThreadPoolTest, NeverRunsMoreJobsThanItsCap) {
  constexpr int kJobs = 6;
  ThreadPool pool(2, std::chrono::seconds(10));
  auto shared = std::make_shared<Concurrency>();
  auto release = std::make_shared<Gate>();
  for (int i = 0; i < kJobs; ++i) {
    pool.post([shared, release] {
      const int now = ++shared->running;
      int most = shared->most_running;
      while (now > most && !shared->most_running.compare_exchange_weak(most, now)) {
      }
      release->wait_for(1);
      --shared->running;
      shared->done.arrive();
    });
  }
  // Threads are counted as they are started, so a pool past its cap shows here at once.
  EXPECT_EQ(pool.thread_count(), 2U);
  release->arrive();
  ASSERT_TRUE(shared->done.wait_for(kJobs));
  EXPECT_LE(shared->most_running, 2);
}

TEST(ThreadPoolTest, IdleThreadsEndAndComeBackWhenNeeded) {
  ThreadPool pool(4, std::chrono::milliseconds(20));
  auto shared = std::make_shared<Shared>();
  for (int i = 0; i < 4; ++i) {
    pool.post([shared] {
      shared->started.arrive_and_wait_for(4);
      shared->done.arrive();
    });
  }
  ASSERT_TRUE(shared->done.wait_for(4));
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (pool.thread_count() > 0 && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(pool.thread_count(), 0U);

  pool.post([shared] { shared->done.arrive(); });
  EXPECT_TRUE(shared->done.wait_for(5));
}

}  // namespace
}  // namespace platform::runtime::detail
