#include "shared-signin/src/device_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/base/os_error.h"
#include "shared-signin/src/signin_dir.h"

namespace vemso::signin {

namespace {

using namespace std::chrono_literals;

constexpr int64_t kStaleAfterNs = 20'000'000'000;
constexpr auto kRetryEvery = 40ms;

int64_t to_ns(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

int64_t wall_clock_ns() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return to_ns(now);
}

platform::Err<LockError> io_error(std::string text) {
  return platform::err(LockError{LockError::Kind::Io, std::move(text)});
}

// Removes a stale lock file, unless it was replaced since its time was read. True when the
// file is gone; a file that cannot be removed (a directory in its place, say) must not make the
// taker spin without ever reaching its wait limit.
bool break_stale_lock(const std::filesystem::path& path, const struct stat& seen) {
  struct stat now {};
  if (::lstat(path.c_str(), &now) != 0) return true;
  if (now.st_ino != seen.st_ino || now.st_dev != seen.st_dev || to_ns(now.st_mtim) != to_ns(seen.st_mtim)) {
    return false;
  }
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

bool is_stale_lock(int64_t modified_ns, int64_t now_ns) { return now_ns - modified_ns > kStaleAfterNs; }

platform::Result<DeviceLock, LockError> acquire_device_lock(const std::filesystem::path& dir,
                                                            std::chrono::milliseconds wait) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return io_error(platform::os_error_text(error.value()));
  if (!is_own_real_directory(dir)) {
    return io_error("the sign-in directory is not a directory of this user");
  }
  ::chmod(dir.c_str(), 0700);

  const std::filesystem::path path = dir / "device.lock";
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      const std::string content = std::to_string(::getpid()) + "\n";
      static_cast<void>(::write(fd, content.data(), content.size()));
      ::close(fd);
      return DeviceLock(path, true);
    }
    if (errno != EEXIST) return io_error(platform::last_os_error_text());

    struct stat held {};
    if (::lstat(path.c_str(), &held) == 0 && is_stale_lock(to_ns(held.st_mtim), wall_clock_ns()) &&
        break_stale_lock(path, held)) {
      continue;
    }
    if (std::chrono::steady_clock::now() - start >= wait) {
      return platform::err(LockError{LockError::Kind::Busy, {}});
    }
    std::this_thread::sleep_for(kRetryEvery);
  }
}

void release_device_lock(DeviceLock& lock) {
  if (!lock.armed_) return;
  ::unlink(lock.path_.c_str());
  lock.armed_ = false;
}

DeviceLock::DeviceLock(DeviceLock&& other) noexcept : path_(std::move(other.path_)), armed_(other.armed_) {
  other.armed_ = false;
}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
  if (this != &other) {
    release_device_lock(*this);
    path_ = std::move(other.path_);
    armed_ = other.armed_;
    other.armed_ = false;
  }
  return *this;
}

DeviceLock::~DeviceLock() { release_device_lock(*this); }

}  // namespace vemso::signin
