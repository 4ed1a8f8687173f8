/*
 * Builds the access authority and answers checks against it. The manifests come first because the
 * list is resolved from them; a check then reads only the resolved list.
 */
#include "config/access_authority.h"

#include "config/access/capability.h"
#include "config/access/core_manifests.h"

namespace vemso::config {

platform::Status AccessAuthority::check(std::string_view key, std::string_view window_label,
                                        std::string_view webview_label,
                                        const window_shell::CallerOrigin& origin) const {
  // What the lookup yields on success is dropped; a refusal passes its error text on.
  auto admitted = check_command_access(list, key, window_label, webview_label, origin);
  if (!admitted) return platform::err(admitted.error());
  return {};
}

platform::Result<AccessAuthority> build_access_authority() {
  AccessAuthority authority;
  authority.manifests = build_permission_manifests();
  auto list = resolve_access_list(app_capability(), authority.manifests);
  if (!list) return platform::err(list.error());
  authority.list = std::move(*list);
  return authority;
}

}  // namespace vemso::config
