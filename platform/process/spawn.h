// Starting one child process and waiting for it: the common ground of the three runners.
#pragma once

#include <sys/types.h>

#include <array>

#include "platform/base/result.h"
#include "platform/process/process.h"

namespace platform::process::detail {

// What one standard stream of the child becomes: as the mode says, or a descriptor of ours.
struct ChildStream {
  Stdio mode = Stdio::Inherit;
  int fd = -1;  // when set, dup'ed onto the stream and the mode is ignored
};

// Standard input, output and error of the child, in that order.
using ChildStdio = std::array<ChildStream, 3>;

// The streams the command itself asks for.
ChildStdio stdio_of(const Command& command);

// Starts the command without a shell. The child gets only descriptors 0-2, the default signal
// mask and a default SIGPIPE action. Refuses NUL bytes before anything starts.
Result<pid_t> spawn_child(const Command& command, const ChildStdio& stdio);

// Waits for the child to end and reaps it.
Result<ExitStatus> wait_child(pid_t pid);

}  // namespace platform::process::detail
