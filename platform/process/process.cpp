#include "platform/process/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>
#include <thread>

#include "platform/base/os_error.h"
#include "platform/process/capture.h"
#include "platform/process/spawn.h"
#include "platform/process/unique_fd.h"

namespace platform::process {
namespace {

using detail::UniqueFd;

struct Pipe {
  UniqueFd read_end;
  UniqueFd write_end;
};

Result<Pipe> make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return err(last_os_error_text());
  return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// A thread of its own waits for the child, so it never lingers as a zombie.
void reap_in_background(pid_t pid) {
  try {
    std::thread([pid] { (void)detail::wait_child(pid); }).detach();
  } catch (const std::system_error&) {
    // Without a thread the child stays unreaped until we exit; it runs all the same.
  }
}

}  // namespace

Result<ExitStatus> run(const Command& command) {
  Result<pid_t> pid = detail::spawn_child(command, detail::stdio_of(command));
  if (!pid) return err(std::move(pid).error());
  return detail::wait_child(*pid);
}

Result<Output> run_captured(const Command& command) {
  Result<Pipe> out_pipe = make_pipe();
  if (!out_pipe) return err(std::move(out_pipe).error());
  Result<Pipe> err_pipe = make_pipe();
  if (!err_pipe) return err(std::move(err_pipe).error());

  const detail::ChildStdio stdio{detail::ChildStream{Stdio::Null},
                                 detail::ChildStream{Stdio::Inherit, out_pipe->write_end.get()},
                                 detail::ChildStream{Stdio::Inherit, err_pipe->write_end.get()}};
  Result<pid_t> pid = detail::spawn_child(command, stdio);
  if (!pid) return err(std::move(pid).error());
  // Only the child may hold the write ends, or the reads below never see end of file.
  out_pipe->write_end.reset();
  err_pipe->write_end.reset();

  Output output;
  Status read = detail::read_both(out_pipe->read_end.get(), err_pipe->read_end.get(),
                                  output.out, output.err);
  // Closed before the wait, so that a child still writing after a failed read gets EPIPE.
  out_pipe->read_end.reset();
  err_pipe->read_end.reset();
  Result<ExitStatus> status = detail::wait_child(*pid);
  if (!read) return err(read.error());
  if (!status) return err(std::move(status).error());
  output.status = *status;
  return output;
}

Status start_detached(const Command& command) {
  Result<pid_t> pid = detail::spawn_child(command, detail::stdio_of(command));
  if (!pid) return err(std::move(pid).error());
  reap_in_background(*pid);
  return {};
}

Result<std::string> current_executable() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return err(last_os_error_text());
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);  // possibly cut short: try again with more room
  }
}

}  // namespace platform::process
