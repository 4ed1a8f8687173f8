// The bare echo of the IPC benchmark: the window shell's command channel with nothing behind
// it. Its context admits every call and its handler answers each with the call's own
// arguments, so a round trip here costs the transport alone.
//
//   ipc_echo_shell ADDRESS   opens ADDRESS in a window labelled "main"
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "window_shell/app.h"
#include "window_shell/global_api.h"

namespace {

class EchoContext final : public window_shell::ShellContext {
 public:
  std::string_view product_name() const override { return "ipc-echo-bench"; }
  std::string_view version() const override { return "0.0.0"; }
  std::string_view identifier() const override { return "example.ipc-echo-bench"; }
  std::optional<window_shell::WindowIcon> default_window_icon() const override { return std::nullopt; }
  std::optional<std::string> asset(std::string_view) const override { return std::nullopt; }
  std::vector<std::string_view> global_api_scripts() const override { return {window_shell::global_api_script()}; }
  platform::Status check_command_access(std::string_view, std::string_view, std::string_view,
                                        const window_shell::CallerOrigin&) const override {
    return {};
  }
};

bool echo(window_shell::CommandCall& call) {
  call.resolve(call.args().value_or(nullptr));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ipc_echo_shell ADDRESS\n";
    return 2;
  }
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  const std::string address = argv[1];
  window_shell::AppBuilder builder(std::make_unique<EchoContext>());
  builder.command_handler(echo).setup([address](window_shell::App& app) -> platform::Status {
    window_shell::WindowBuilder window;
    window.label = "main";
    window.title = "IPC echo";
    window.first_page = window_shell::WebAddress{address};
    window.maximized = true;
    auto created = app.create_window(std::move(window));
    if (!created) return platform::err(created.error());
    return {};
  });
  auto app = builder.build();
  if (!app) {
    std::cerr << app.error() << "\n";
    return 1;
  }
  return app->run();
}
