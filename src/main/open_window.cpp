/*
 * Carries out two page commands that open an address on the panel's host, one in a window of this
 * process and one in a new process that gets the address as its only argument. Both put the
 * address through accept_panel_host_address before they open anything, each with its own error
 * texts. Every path ends in one reject or one resolve.
 */
#include "src/main/open_window.h"

#include "bridge/bridge_script.h"
#include "build_config.h"
#include "platform/process/process.h"
#include "src/main/init_script.h"
#include "src/main/open_window_rules.h"
#include "window_shell/app.h"

namespace vemso::shell {

// The call is taken by value so that it lives in the coroutine frame; a reference could dangle
// once dispatch_command has returned.
platform::runtime::Task vemso_open_window(window_shell::CommandCall call) {
  const window_shell::App app = call.app();
  auto url = call.required_text("url");
  if (!url) co_return call.reject(url.error());
  auto width = call.optional_number("width");
  if (!width) co_return call.reject(width.error());
  auto height = call.optional_number("height");
  if (!height) co_return call.reject(height.error());
  // There are two layers here: an error rejects the call, while an absent label is a success that
  // holds an empty optional, which window_label_from turns into the default.
  auto label = call.optional_text("label");
  if (!label) co_return call.reject(label.error());
  auto title = call.optional_text("title");
  if (!title) co_return call.reject(title.error());

  auto accepted = accept_panel_host_address(*url, build::kPanelAddress, kOpenWindowTexts);
  if (!accepted) co_return call.reject(accepted.error());

  window_shell::WindowBuilder builder;
  // The filtered label is the key for the lookup below, so "My Game!" and "MyGame" share one
  // window.
  builder.label = window_label_from(*label);
  // An open window is only brought to the front: not navigated, resized or retitled.
  if (auto open = app.find_window(builder.label)) {
    (void)open->show();
    (void)open->focus();
    co_return call.resolve(nullptr);
  }

  const InnerSize size = apply_size_limits(*width, *height, kOpenWindowLimits);
  builder.first_page = window_shell::WebAddress{accepted->address.href()};
  builder.title = title->value_or(std::string(kDefaultOpenedTitle));
  builder.inner_size = {size.width, size.height};
  // The script is given the panel address, not the address being opened.
  builder.init_scripts = {opened_window_init_script(accepted->panel.href(), bridge::bridge_script())};
  auto window = app.create_window(std::move(builder));
  if (!window) co_return call.reject(window.error());
  (void)window->focus();
  call.resolve(nullptr);
}

void vemso_open_app_window(window_shell::CommandCall& call) {
  auto url = call.required_text("url");
  if (!url) return call.reject(url.error());
  auto accepted = accept_panel_host_address(*url, build::kPanelAddress, kOpenAppWindowTexts);
  if (!accepted) return call.reject(accepted.error());
  auto program = platform::process::current_executable();
  if (!program) return call.reject(program.error());

  platform::process::Command command;
  command.program = std::move(*program);
  // The argument is the parser's form of the address, which starts with "https:", and not the
  // page's raw text.
  command.args = {accepted->address.href()};
  if (auto started = platform::process::start_detached(command); !started) return call.reject(started.error());
  call.resolve(nullptr);
}

}  // namespace vemso::shell
