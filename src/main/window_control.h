// The page command vemso_window_ctl: the calling window resized, framed, unframed, maximized,
// put in full screen, brought to the front or closed.
#pragma once

#include "platform/runtime/runtime.h"
#include "window_shell/command.h"

namespace vemso::shell {

// A task. Reads op, width, height; replies null once the window's requests are handed to the
// event loop (not when they took effect), or an error text.
platform::runtime::Task vemso_window_ctl(window_shell::CommandCall call);

}  // namespace vemso::shell
