#include "config/access/capability.h"

#include <string_view>

#include "build_config.h"
#include "config/access/app_manifest.h"

namespace vemso::config {

AppCapability app_capability() {
  AppCapability capability;
  capability.windows = {"main", "vemso-battle-*", "private-*"};
  capability.local = true;
  capability.remote_urls = {
      std::string("https://") + build::kPlatformHost,
      std::string("https://") + build::kSubsiteHost,
      std::string("https://*.") + build::kPlatformDomain,
  };
  capability.permissions.push_back("core:default");
  for (std::string_view command : kAppCommands) {
    capability.permissions.push_back(allow_permission_id(command));
  }
  return capability;
}

}  // namespace vemso::config
