#pragma once

#include "window_shell/window.h"

namespace window_shell {

// Builds the window on the calling (main) thread.
platform::Result<Window> create_window_now(WindowBuilder builder);

}  // namespace window_shell
