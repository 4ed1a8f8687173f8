#include "src/main/window_control.h"

#include "src/main/window_control_rules.h"

namespace vemso::shell {

namespace {

using window_shell::Window;

// Performs the op's window requests in their order. Requests whose result is dropped are
// steps that may rightly do nothing (leaving a full screen the window is not in).
platform::Status perform(const Window& window, WindowOp op, const InnerSize& size) {
  switch (op) {
    case WindowOp::Size: {
      (void)window.set_fullscreen(false);
      (void)window.unmaximize();
      if (auto resized = window.set_inner_size({size.width, size.height}); !resized) return resized;
      (void)window.center();
      return {};
    }
    case WindowOp::Framed:
      return window.set_decorations(true);
    case WindowOp::Frameless:
      return window.set_decorations(false);
    case WindowOp::Fullscreen:
      return window.set_fullscreen(true);
    case WindowOp::Close:
      return window.close();
    case WindowOp::Front:
      (void)window.show();
      return window.focus();
    case WindowOp::Maximize:
      return window.maximize();
  }
  return {};
}

}  // namespace

platform::runtime::Task vemso_window_ctl(window_shell::CommandCall call) {
  auto window = call.window();
  if (!window) co_return call.reject(window.error());
  // Every argument is read before the window is touched, whatever the op.
  auto op = call.required_text("op");
  if (!op) co_return call.reject(op.error());
  auto width = call.optional_number("width");
  if (!width) co_return call.reject(width.error());
  auto height = call.optional_number("height");
  if (!height) co_return call.reject(height.error());

  const auto kind = parse_window_op(*op);
  if (!kind) co_return call.reject(std::string(kUnknownWindowOp));
  const platform::Status done = perform(*window, *kind, apply_size_limits(*width, *height, kWindowCtlLimits));
  if (!done) co_return call.reject(done.error());
  call.resolve(nullptr);
}

}  // namespace vemso::shell
