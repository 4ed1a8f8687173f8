// The sign-in subsystem's log lines on standard error. Result codes may appear in them;
// tokens and tickets never do.
#pragma once

#include <string_view>

namespace vemso::signin {

// Writes "[vemso-signin] " + text + "\n" as one piece under a process-wide lock, so that the
// lines of different threads do not mix.
void signin_log(std::string_view text);

}  // namespace vemso::signin
