// The page commands that open more of the application: a further window of this process on a
// page of the panel host (vemso_open_window), or a further instance (vemso_open_app_window).
#pragma once

#include "platform/runtime/runtime.h"
#include "window_shell/command.h"

namespace vemso::shell {

// A task. Reads url, width, height, label, title; opens the window, or brings an open window
// of the same label to the front. Replies null or an error text.
platform::runtime::Task vemso_open_window(window_shell::CommandCall call);

// Main thread. Reads url; starts the program's own file on it without waiting. Replies null
// once the process is started, or an error text.
void vemso_open_app_window(window_shell::CommandCall& call);

}  // namespace vemso::shell
