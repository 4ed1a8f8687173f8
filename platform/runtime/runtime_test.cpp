#include "platform/runtime/runtime.h"

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/runtime/test_gate.h"

namespace platform::runtime {
namespace {

using testing::Gate;
using testing::Shared;

struct Sum : Shared {
  std::atomic<long> sum = 0;
};

Task add_doubled(std::shared_ptr<Sum> shared, int i) {
  auto double_it = [i] { return 2 * i; };
  std::optional<int> doubled = co_await blocking(double_it);
  if (doubled) shared->sum += *doubled;
  shared->done.arrive();
}

TEST(RuntimeTest, ManyTasksWithBlockingWorkAllFinish) {
  constexpr int kTasks = 2000;
  auto shared = std::make_shared<Sum>();
  for (int i = 1; i <= kTasks; ++i) spawn(add_doubled(shared, i));
  ASSERT_TRUE(shared->done.wait_for(kTasks));
  EXPECT_EQ(shared->sum, static_cast<long>(kTasks) * (kTasks + 1));
}

// Its blocking work goes on only when `together` jobs are in it at the same time.
Task await_together(std::shared_ptr<Shared> shared, std::size_t together) {
  auto meet = [shared, together] { return shared->started.arrive_and_wait_for(together); };
  std::optional<bool> met = co_await blocking(meet);
  if (met.value_or(false)) ++shared->passed;
  shared->done.arrive();
}

TEST(RuntimeTest, AwaitingTasksHoldNoWorker) {
  // More tasks in blocking work at once than there are workers to hold them.
  const std::size_t tasks = worker_count() + 2;
  if (tasks > 64) GTEST_SKIP() << "more workers than the blocking pool's cap";
  auto shared = std::make_shared<Shared>();
  for (std::size_t i = 0; i < tasks; ++i) spawn(await_together(shared, tasks));
  ASSERT_TRUE(shared->done.wait_for(tasks));
  EXPECT_EQ(shared->passed, static_cast<int>(tasks));
}

Task await_all_workers(std::shared_ptr<Shared> in_blocking, std::shared_ptr<Shared> workers) {
  auto wait_for_workers = [in_blocking, workers] {
    in_blocking->started.arrive();
    return workers->done.wait_for(worker_count());
  };
  std::optional<bool> all_ran = co_await blocking(wait_for_workers);
  if (all_ran.value_or(false)) ++in_blocking->passed;
  in_blocking->done.arrive();
}

TEST(RuntimeTest, EveryWorkerStaysFreeWhileATaskAwaits) {
  auto in_blocking = std::make_shared<Shared>();
  auto workers = std::make_shared<Shared>();
  spawn(await_all_workers(in_blocking, workers));
  ASSERT_TRUE(in_blocking->started.wait_for(1));
  // Each of these needs all workers at once, so none may be held by the waiting task.
  for (std::size_t i = 0; i < worker_count(); ++i) {
    spawn_fn([workers] {
      if (workers->started.arrive_and_wait_for(worker_count())) ++workers->passed;
      workers->done.arrive();
    });
  }
  ASSERT_TRUE(in_blocking->done.wait_for(1));
  EXPECT_EQ(workers->passed, static_cast<int>(worker_count()));
  EXPECT_EQ(in_blocking->passed, 1);
}

// Arrives at the gate when the coroutine frame holding it is destroyed.
struct ArriveOnDrop {
  std::shared_ptr<Gate> gate;
  explicit ArriveOnDrop(std::shared_ptr<Gate> g) : gate(std::move(g)) {}
  ArriveOnDrop(ArriveOnDrop&&) = default;
  ~ArriveOnDrop() {
    if (gate) gate->arrive();
  }
};

struct Results {
  std::optional<int> number;
  std::optional<std::unique_ptr<int>> move_only;
  std::optional<std::string> text;
  std::optional<int> first_call;
  std::optional<int> second_call;
  bool void_returned = false;
  std::optional<int> number_thrown = 1;
  bool void_thrown = true;
  std::thread::id blocking_thread;
  std::thread::id resumed_on;
};

Task collect(std::shared_ptr<Results> r, ArriveOnDrop) {
  auto number = [] { return 42; };
  r->number = co_await blocking(number);
  auto move_only = [] { return std::make_unique<int>(7); };
  r->move_only = co_await blocking(move_only);
  auto text = [r] {
    r->blocking_thread = std::this_thread::get_id();
    return std::string("blocking");
  };
  r->text = co_await blocking(text);
  r->resumed_on = std::this_thread::get_id();
  // Called in place, not on a copy: the second call sees the first one's count.
  auto counter = [n = 0]() mutable { return ++n; };
  r->first_call = co_await blocking(counter);
  r->second_call = co_await blocking(counter);
  auto nothing = [] {};
  r->void_returned = co_await blocking(nothing);
  auto no_number = []() -> int { throw std::runtime_error("no number"); };
  r->number_thrown = co_await blocking(no_number);
  auto no_return = [] { throw std::runtime_error("no return"); };
  r->void_thrown = co_await blocking(no_return);
}

TEST(RuntimeTest, BlockingYieldsTheFunctionsResultOrNothing) {
  auto r = std::make_shared<Results>();
  auto dropped = std::make_shared<Gate>();
  spawn(collect(r, ArriveOnDrop(dropped)));
  ASSERT_TRUE(dropped->wait_for(1));
  EXPECT_EQ(r->number, 42);
  ASSERT_TRUE(r->move_only && *r->move_only);
  EXPECT_EQ(**r->move_only, 7);
  EXPECT_EQ(r->text, "blocking");
  EXPECT_EQ(r->first_call, 1);
  EXPECT_EQ(r->second_call, 2);
  EXPECT_TRUE(r->void_returned);
  EXPECT_EQ(r->number_thrown, std::nullopt);
  EXPECT_FALSE(r->void_thrown);
  EXPECT_NE(r->resumed_on, r->blocking_thread) << "resumed on the blocking pool";
}

Task mark_run(std::shared_ptr<bool> ran) {
  *ran = true;
  co_return;
}

TEST(RuntimeTest, ATaskNeverSpawnedIsDestroyedUnrun) {
  auto ran = std::make_shared<bool>(false);
  {
    Task task = mark_run(ran);
    Task moved = std::move(task);  // the moved-from task must not free the frame again
    EXPECT_EQ(ran.use_count(), 2);  // the frame holds its copy of the argument
  }
  EXPECT_FALSE(*ran);
  EXPECT_EQ(ran.use_count(), 1);
}

Task throw_midway(ArriveOnDrop dropped, std::shared_ptr<bool> went_on) {
  if (dropped.gate) throw std::runtime_error("task gave up");
  *went_on = true;
  co_return;
}

TEST(RuntimeTest, AnExceptionIsLoggedAndEndsOnlyItsTask) {
  auto dropped = std::make_shared<Gate>();
  auto went_on = std::make_shared<bool>(false);
  ::testing::internal::CaptureStderr();
  spawn(throw_midway(ArriveOnDrop(dropped), went_on));
  const bool task_ended = dropped->wait_for(1);
  auto fn_done = std::make_shared<Gate>();
  for (std::size_t i = 0; i < worker_count(); ++i) {
    spawn_fn([fn_done] {
      fn_done->arrive();
      throw std::runtime_error("job gave up");
    });
  }
  const bool fns_ended = fn_done->wait_for(worker_count());
  // Every worker must have survived its exception: all of them are needed at once here.
  auto workers = std::make_shared<Shared>();
  for (std::size_t i = 0; i < worker_count(); ++i) {
    spawn_fn([workers] {
      if (workers->started.arrive_and_wait_for(worker_count())) ++workers->passed;
      workers->done.arrive();
    });
  }
  const bool workers_ended = workers->done.wait_for(worker_count());
  const std::string log = ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(task_ended && fns_ended && workers_ended);
  EXPECT_FALSE(*went_on);
  EXPECT_EQ(workers->passed, static_cast<int>(worker_count()));
  std::string expected = "runtime: task ended by an exception: task gave up\n";
  for (std::size_t i = 0; i < worker_count(); ++i) {
    expected += "runtime: task ended by an exception: job gave up\n";
  }
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace platform::runtime
