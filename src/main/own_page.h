// The own-page check and the page-gate commands.
#pragma once

#include "window_shell/command.h"

namespace vemso::shell {

// True only for the web view labelled "main" while it shows an https page on the panel's host.
// Callable from the main thread and from run-time workers.
bool is_own_page(const window_shell::Window& window);

// "vemso_gate_show" and "vemso_gate_open": show the calling window.
void vemso_gate_show(window_shell::CommandCall& call);
// "vemso_app_ready": answers whether the caller is the application's own page.
void vemso_app_ready(window_shell::CommandCall& call);

}  // namespace vemso::shell
