// The cross-process lock of the sign-in directory: whoever creates "device.lock" holds it.
// Every read-modify-write of the shared record and every sign-out runs under it, in every
// application of the maker.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/base/result.h"

namespace vemso::signin {

struct LockError {
  enum class Kind { Busy, Io };
  Kind kind;
  std::string text;  // the system's error text for Io
};

// The held lock; dropping it removes "device.lock". Moved, never copied.
class DeviceLock {
 public:
  DeviceLock(std::filesystem::path path, bool armed) : path_(std::move(path)), armed_(armed) {}
  DeviceLock(DeviceLock&& other) noexcept;
  DeviceLock& operator=(DeviceLock&& other) noexcept;
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  ~DeviceLock();

  const std::filesystem::path& path() const { return path_; }
  bool armed() const { return armed_; }

 private:
  friend void release_device_lock(DeviceLock& lock);
  std::filesystem::path path_;
  bool armed_;
};

// Takes the lock of `dir`, creating the directory (0777 before the umask, with its parents) and
// tightening it to 0700. Waits up to `wait`, trying every 40 ms; breaks a lock file older than
// 20 s. Blocks the calling thread. A directory that is not this user's own real directory is Io.
platform::Result<DeviceLock, LockError> acquire_device_lock(const std::filesystem::path& dir,
                                                            std::chrono::milliseconds wait);

// Removes the lock file when the guard is armed, then disarms it. Never fails visibly.
void release_device_lock(DeviceLock& lock);

// A lock file is stale when it was modified more than 20 s (strictly) before `now`; a time in
// the future never is. Both are nanoseconds since 1970.
bool is_stale_lock(int64_t modified_ns, int64_t now_ns);

}  // namespace vemso::signin
