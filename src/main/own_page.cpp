/*
 * Decides whether a window is showing the application's main page, and makes two commands depend
 * on that. Both reject when the calling window cannot be found or fails the check; after it, one
 * shows the window and the other only replies.
 */
#include "src/main/own_page.h"

#include "build_config.h"
#include "src/main/start_address.h"

namespace vemso::shell {

bool is_own_page(const window_shell::Window& window) {
  // Read afresh on each call, so the answer follows navigation; an address that cannot be read
  // counts as not the own page.
  auto current = window.url();
  return current && is_https_on_panel_host(*current, build::kPanelAddress) && window.label() == "main";
}

void vemso_gate_show(window_shell::CommandCall& call) {
  auto window = call.window();
  if (!window) return call.reject(window.error());
  if (!is_own_page(*window)) return call.reject("gate: not the application's own page");
  if (auto shown = window->show(); !shown) return call.reject(shown.error());
  call.resolve(nullptr);
}

void vemso_app_ready(window_shell::CommandCall& call) {
  auto window = call.window();
  if (!window) return call.reject(window.error());
  if (!is_own_page(*window)) return call.reject("ready: not the application's own page");
  call.resolve(nullptr);
}

}  // namespace vemso::shell
