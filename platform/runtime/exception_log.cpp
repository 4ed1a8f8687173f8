#include "platform/runtime/exception_log.h"

#include <cstdio>
#include <exception>

namespace platform::runtime::detail {

void log_current_exception() noexcept {
  // One fprintf per line, so lines of different threads do not mix.
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "runtime: task ended by an exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "runtime: task ended by an exception\n");
  }
}

}  // namespace platform::runtime::detail
