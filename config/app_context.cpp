/*
 * Assembles the application context from compiled-in data and routes command checks to the access
 * authority. The two steps that report failure, package details and access list, end the process
 * through fatal, so a caller that gets a context back has both in place.
 */
#include "config/app_context.h"

#include <cstdlib>
#include <iostream>

#include "window_shell/global_api.h"

namespace vemso::config {

namespace {

[[noreturn]] void fatal(const std::string& what) {
  std::cerr << "invalid application context: " << what << std::endl;
  std::abort();
}

}  // namespace

AppContext build_app_context(EmbeddedAssetSet assets) {
  AppContext context;
  context.config = make_app_config();
  // AppContext::asset dereferences this pointer without a check, so it must be set before the
  // context is used.
  context.assets = std::make_unique<const EmbeddedAssetSet>(std::move(assets));
  auto package = make_package_details();
  if (!package) fatal(package.error());
  context.package = std::move(*package);
  context.window_icon = {kWindowIconSize, kWindowIconSize, default_window_icon_rgba()};
  auto access = build_access_authority();
  if (!access) fatal(access.error());
  context.access = std::move(*access);
  context.global_scripts = {window_shell::global_api_script()};
  return context;
}

platform::Status AppContext::check_command_access(std::string_view key, std::string_view window_label,
                                                  std::string_view webview_label,
                                                  const window_shell::CallerOrigin& origin) const {
  return access.check(key, window_label, webview_label, origin);
}

}  // namespace vemso::config
