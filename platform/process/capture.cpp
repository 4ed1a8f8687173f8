/*
 * Drains two descriptors on one thread: poll waits until either has something, one read per ready
 * stream moves it to that stream's string, and the loop ends once both have reached end of file.
 */
#include "platform/process/capture.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/base/os_error.h"

namespace platform::process::detail {

Status read_both(int out_fd, int err_fd, std::string& out, std::string& err) {
  std::array<pollfd, 2> fds{pollfd{out_fd, POLLIN, 0}, pollfd{err_fd, POLLIN, 0}};
  const std::array<std::string*, 2> sinks{&out, &err};
  std::array<char, 65536> buffer;
  int open_count = 2;
  while (open_count > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return platform::err(last_os_error_text());
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // poll skips negative descriptors, which marks a stream that has ended.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      // A hang-up or error sets revents too, so it also leads here: read first hands over what is
      // left, then returns 0 or fails.
      const ssize_t got = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return platform::err(last_os_error_text());
      }
      if (got == 0) {
        fds[i].fd = -1;
        --open_count;
        continue;
      }
      sinks[i]->append(buffer.data(), static_cast<std::size_t>(got));
    }
  }
  return {};
}

}  // namespace platform::process::detail
