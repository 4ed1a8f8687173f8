#include "shared-signin/src/device_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "shared-signin/tests/child_process_for_test.h"
#include "shared-signin/tests/scratch_dir_for_test.h"

namespace vemso::signin {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::test_tool;

constexpr int64_t kSecond = 1'000'000'000;

mode_t umask_now() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

class DeviceLockTest : public ::testing::Test {
 protected:

  std::filesystem::path lock_path() const { return dir_ / "device.lock"; }

  // Makes a lock file left by a holder whose lock was taken `age_ns` ago (negative: in the future).
  void leave_lock_file(int64_t age_ns) {
    std::filesystem::create_directories(dir_);
    std::ofstream(lock_path()) << "99999\n";
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t at = now.tv_sec * kSecond + now.tv_nsec - age_ns;
    const timespec times[2] = {{at / kSecond, at % kSecond}, {at / kSecond, at % kSecond}};
    ASSERT_EQ(::utimensat(AT_FDCWD, lock_path().c_str(), times, 0), 0);
  }

  static std::string content_of(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing::ScratchDir scratch_;
  const std::filesystem::path root_ = scratch_.path();
  const std::filesystem::path dir_ = root_ / "a" / "signin";
};

TEST(StaleLock, OnlyStrictlyOlderThanTwentySeconds) {
  const int64_t now = 1'700'000'000 * kSecond;
  EXPECT_FALSE(is_stale_lock(now - 20 * kSecond, now));
  EXPECT_TRUE(is_stale_lock(now - 20 * kSecond - 1'000'000, now));
  EXPECT_TRUE(is_stale_lock(now - 20 * kSecond - 1, now));
  EXPECT_FALSE(is_stale_lock(now - 19 * kSecond, now));
  EXPECT_FALSE(is_stale_lock(now + 60 * kSecond, now));
  EXPECT_FALSE(is_stale_lock(now, now));
}

TEST_F(DeviceLockTest, TakeWritesPidAndDropRemoves) {
  {
    auto lock = acquire_device_lock(dir_, 3s);
    ASSERT_TRUE(lock.ok());
    EXPECT_TRUE(lock->armed());
    EXPECT_EQ(lock->path(), lock_path());
    EXPECT_EQ(content_of(lock_path()), std::to_string(::getpid()) + "\n");
    struct stat info {};
    ASSERT_EQ(::stat(lock_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~umask_now());

    DeviceLock moved = std::move(lock).value();
    EXPECT_TRUE(moved.armed());
    EXPECT_TRUE(std::filesystem::exists(lock_path()));
  }
  EXPECT_FALSE(std::filesystem::exists(lock_path()));
}

TEST_F(DeviceLockTest, ReleaseDisarmsOnce) {
  auto lock = acquire_device_lock(dir_, 3s);
  ASSERT_TRUE(lock.ok());
  release_device_lock(*lock);
  EXPECT_FALSE(lock->armed());
  EXPECT_FALSE(std::filesystem::exists(lock_path()));
  // Someone else's lock is not removed by a second release or by the drop.
  std::ofstream(lock_path()) << "1\n";
  release_device_lock(*lock);
  EXPECT_TRUE(std::filesystem::exists(lock_path()));
}

TEST_F(DeviceLockTest, DirectoryIsCreatedAndTightened) {
  std::filesystem::create_directories(dir_);
  ::chmod(dir_.c_str(), 0755);
  auto lock = acquire_device_lock(dir_, 3s);
  ASSERT_TRUE(lock.ok());
  struct stat info {};
  ASSERT_EQ(::stat(dir_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(DeviceLockTest, SecondTakerInTheSameProcessWaitsThenIsBusy) {
  auto first = acquire_device_lock(dir_, 3s);
  ASSERT_TRUE(first.ok());
  auto second = acquire_device_lock(dir_, 100ms);
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error().kind, LockError::Kind::Busy);
  release_device_lock(*first);
  EXPECT_TRUE(acquire_device_lock(dir_, 100ms).ok());
}

TEST_F(DeviceLockTest, StaleLockIsBrokenYoungAndFutureOnesAreNot) {
  struct Case {
    const char* name;
    int64_t age_ns;
    bool taken;
  };
  const Case cases[] = {
      {"25 s old", 25 * kSecond, true},
      {"20.5 s old", 20 * kSecond + kSecond / 2, true},
      {"a holder that kept it for an hour", 3600 * kSecond, true},
      {"5 s old", 5 * kSecond, false},
      {"a minute in the future", -60 * kSecond, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    leave_lock_file(c.age_ns);
    auto lock = acquire_device_lock(dir_, 200ms);
    ASSERT_EQ(lock.ok(), c.taken);
    if (lock) {
      EXPECT_EQ(content_of(lock_path()), std::to_string(::getpid()) + "\n");
    } else {
      EXPECT_EQ(lock.error().kind, LockError::Kind::Busy);
      EXPECT_EQ(content_of(lock_path()), "99999\n");
      std::filesystem::remove(lock_path());
    }
  }
}

TEST_F(DeviceLockTest, StaleLockThatCannotBeRemovedEndsBusy) {
  // A directory in the lock file's place: it is old but cannot be unlinked.
  std::filesystem::create_directories(lock_path());
  const timespec old[2] = {{1, 0}, {1, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, lock_path().c_str(), old, 0), 0);
  auto lock = acquire_device_lock(dir_, 200ms);
  ASSERT_FALSE(lock.ok());
  EXPECT_EQ(lock.error().kind, LockError::Kind::Busy);
}

TEST_F(DeviceLockTest, UnusableDirectoryIsIo) {
  std::filesystem::create_directories(root_);
  const auto file = root_ / "file";
  std::ofstream(file) << "x";
  const auto link = root_ / "link";
  std::filesystem::create_directories(dir_);
  ::chmod(dir_.c_str(), 0755);
  std::filesystem::create_directory_symlink(dir_, link);

  std::vector<std::filesystem::path> unusable = {file, file / "below", link};
  if (::geteuid() == 0) {
    const auto foreign = root_ / "foreign";
    std::filesystem::create_directory(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    ::chmod(foreign.c_str(), 0777);
    unusable.push_back(foreign);
  }
  for (const auto& dir : unusable) {
    SCOPED_TRACE(dir);
    auto lock = acquire_device_lock(dir, 3s);
    ASSERT_FALSE(lock.ok());
    EXPECT_EQ(lock.error().kind, LockError::Kind::Io);
    EXPECT_FALSE(lock.error().text.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
  }
  struct stat info {};
  ASSERT_EQ(::stat(dir_.c_str(), &info), 0);
  EXPECT_NE(info.st_mode & 0777, 0700u) << "the link's target was not touched";
}

TEST_F(DeviceLockTest, HolderInAnotherProcessBlocksUntilItReleases) {
  ChildProcess holder({test_tool(), "lock-hold", dir_.string()});
  ASSERT_NE(holder.read_line().find("held"), std::string::npos);
  auto waiting = acquire_device_lock(dir_, 200ms);
  ASSERT_FALSE(waiting.ok());
  EXPECT_EQ(waiting.error().kind, LockError::Kind::Busy);
  holder.close_input();
  EXPECT_EQ(holder.wait(), 0);
  EXPECT_FALSE(std::filesystem::exists(lock_path()));
  EXPECT_TRUE(acquire_device_lock(dir_, 200ms).ok());
}

TEST_F(DeviceLockTest, SixteenProcessesCountToThreeThousandTwoHundred) {
  std::filesystem::create_directories(dir_);
  std::vector<std::unique_ptr<ChildProcess>> workers;
  for (int i = 0; i < 16; ++i) {
    workers.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{test_tool(), "lock-counter", dir_.string(), "200"}));
  }
  for (auto& worker : workers) {
    worker->close_input();
    EXPECT_NE(worker->read_line().find("busy"), std::string::npos);
    EXPECT_EQ(worker->wait(), 0);
  }
  EXPECT_EQ(content_of(dir_ / "counter"), "3200\n");
  EXPECT_FALSE(std::filesystem::exists(lock_path()));
}

}  // namespace
}  // namespace vemso::signin
