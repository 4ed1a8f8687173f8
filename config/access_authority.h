// The access authority of the context: the permission manifests and the resolved access list.
#pragma once

#include <string_view>

#include "config/access/access_list.h"
#include "platform/base/result.h"
#include "window_shell/context.h"

namespace vemso::config {

struct AccessAuthority {
  PermissionManifests manifests;
  // The application declares a manifest of its own, so the check covers every command.
  bool has_app_manifest = true;
  AccessList list;

  platform::Status check(std::string_view key, std::string_view window_label, std::string_view webview_label,
                         const window_shell::CallerOrigin& origin) const;
};

platform::Result<AccessAuthority> build_access_authority();

}  // namespace vemso::config
