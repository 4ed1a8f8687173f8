// The command router: the single road from a page command to the shell's own code.
#pragma once

#include "window_shell/command.h"

namespace vemso::shell {

// Called by the window shell on the main thread for every call that passed the access check.
// True when the name is routed: the call then belongs to its body, which answers it once.
// False for any other name; the call is left unanswered for the window shell's "not found".
bool dispatch_command(window_shell::CommandCall& call);

}  // namespace vemso::shell
