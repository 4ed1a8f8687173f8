// Starting external programs: run and wait, run and capture, or start without waiting.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/result.h"

namespace platform::process {

enum class Stdio { Inherit, Null };

struct Command {
  std::string program;  // looked up on PATH when it has no '/'
  std::vector<std::string> args;
  Stdio stdin_mode = Stdio::Inherit;
  Stdio stdout_mode = Stdio::Inherit;
  Stdio stderr_mode = Stdio::Inherit;
  std::vector<std::pair<std::string, std::string>> env;  // set in the child on top of ours
};

struct ExitStatus {
  std::optional<int> code;    // set when the child exited
  std::optional<int> signal;  // set when a signal ended it
  bool success() const { return code && *code == 0; }
};

struct Output {
  ExitStatus status;
  std::string out;
  std::string err;
};

// Runs the command and waits for it. Errors are the system's ("message (os error N)")
// or the runner's own text (an argument holding a NUL byte).
Result<ExitStatus> run(const Command& command);

// Runs with standard input from the null device and both outputs captured.
Result<Output> run_captured(const Command& command);

// Starts the command and does not wait. The child is reaped in the background.
Status start_detached(const Command& command);

// Absolute path of the running program's own file.
Result<std::string> current_executable();

}  // namespace platform::process
