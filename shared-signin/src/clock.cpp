#include "shared-signin/src/clock.h"

#include <ctime>

namespace vemso::signin {

int64_t ms_since_epoch(int64_t seconds, int64_t nanoseconds) {
  if (seconds < 0 || nanoseconds < 0) return 0;
  return seconds * 1000 + nanoseconds / 1'000'000;
}

int64_t now_ms() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return ms_since_epoch(now.tv_sec, now.tv_nsec);
}

}  // namespace vemso::signin
