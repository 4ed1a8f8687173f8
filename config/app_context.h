// The application context: the fixed description of this edition handed to the window shell.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/access_authority.h"
#include "config/app_identity.h"
#include "config/embedded_assets.h"
#include "window_shell/context.h"

namespace vemso::config {

class AppContext final : public window_shell::ShellContext {
 public:
  AppConfig config;
  PackageDetails package;
  // The application icon (none) and the default window icon.
  std::optional<window_shell::WindowIcon> app_icon;
  window_shell::WindowIcon window_icon;
  AccessAuthority access;
  std::unique_ptr<const EmbeddedAssetSet> assets;
  std::vector<std::string_view> global_scripts;

  std::string_view product_name() const override { return config.identity.product_name; }
  std::string_view version() const override { return config.identity.version; }
  std::string_view identifier() const override { return config.identity.identifier; }
  std::optional<window_shell::WindowIcon> default_window_icon() const override { return window_icon; }
  std::optional<std::string> asset(std::string_view key) const override { return assets->get(key); }
  std::vector<std::string_view> global_api_scripts() const override { return global_scripts; }
  platform::Status check_command_access(std::string_view key, std::string_view window_label,
                                        std::string_view webview_label,
                                        const window_shell::CallerOrigin& origin) const override;
};

// Fills the context from the constants compiled in. Ends the process when fixed data is broken.
AppContext build_app_context(EmbeddedAssetSet assets);

}  // namespace vemso::config
