#include "src/main/setup_shell.h"

#include <cstdlib>
#include <iostream>

#include "bridge/bridge_script.h"
#include "platform/url/url.h"
#include "src/main/download_slots.h"
#include "src/main/init_script.h"
#include "src/main/permission_policy.h"
#include "src/main/window_address.h"

namespace vemso::shell {

platform::Status setup_shell(window_shell::App& app, std::string title, std::string start_url) {
  app.manage(std::make_shared<UpdateSlot>());
  app.manage(std::make_shared<FeltomSlot>());

  const std::string window_address = start_url;
  auto first_page = first_page_for(window_address);
  if (!first_page) {
    // Start-up and the hand-off only ever produce addresses that parse.
    std::cerr << first_page.error() << std::endl;
    std::abort();
  }

  window_shell::WindowBuilder main;
  main.label = "main";
  main.first_page = std::move(*first_page);
  main.title = std::move(title);
  main.inner_size = {1280, 800};
  main.min_inner_size = window_shell::LogicalSize{480, 360};
  main.maximized = true;
  main.init_scripts = {main_window_init_script(start_url, boot_lang(), bridge::bridge_script())};
  auto window = app.create_window(std::move(main));
  if (!window) return platform::err(window.error());

  (void)window->with_webview(enable_media_capture);
  if (start_url.starts_with("http")) {
    std::optional<std::string> allowed_host;
    if (auto url = platform::url::Url::parse(start_url)) {
      if (auto host = url->host()) allowed_host = std::string(*host);
    }
    (void)window->with_webview(
        [&](WebKitWebView* webview) { install_permission_policy(webview, std::move(allowed_host)); });
  }
  return {};
}

}  // namespace vemso::shell
