// The parts of a command call that reach into the open windows.
#include "registry.h"
#include "window_shell/app.h"
#include "window_shell/command.h"
#include "window_shell/main_thread.h"

namespace window_shell {

platform::Result<Window> CommandCall::window() const {
  auto found = run_on_main([label = window_label_]() -> std::optional<Window> {
    if (auto* w = registry().by_label(label)) return Window(w->id, w->label);
    return std::nullopt;
  });
  if (!found || !*found) return platform::err(caller_error_text(name_));
  return **found;
}

App CommandCall::app() const { return App(); }

}  // namespace window_shell
