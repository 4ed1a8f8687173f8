#include "config/access/app_manifest.h"

namespace vemso::config {

PermissionManifest build_app_manifest() {
  PermissionManifest manifest;
  manifest.permissions = permissions_for_commands(kAppCommands);
  return manifest;
}

}  // namespace vemso::config
