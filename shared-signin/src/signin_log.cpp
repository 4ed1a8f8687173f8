#include "shared-signin/src/signin_log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace vemso::signin {

void signin_log(std::string_view text) {
  static std::mutex stderr_lock;
  std::string line = "[vemso-signin] ";
  line += text;
  line += '\n';
  const std::lock_guard lock(stderr_lock);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace vemso::signin
