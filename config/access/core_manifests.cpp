#include "config/access/core_manifests.h"

#include <string>

#include "config/access/app_manifest.h"

namespace vemso::config {

TextMap<PermissionManifest> build_core_manifests() {
  TextMap<PermissionManifest> manifests;
  PermissionSetEntry core_default{.identifier = "default"};
  for (const CoreArea& area : kCoreAreas) {
    const std::string name = "core:" + std::string(area.name);
    PermissionManifest manifest;
    manifest.default_permission_set = PermissionSetEntry{.identifier = "default"};
    for (std::string_view command : area.commands) {
      manifest.default_permission_set->permissions.push_back(allow_permission_id(command));
    }
    manifest.permissions = permissions_for_commands(area.commands);
    manifests.insert_or_assign(name, std::move(manifest));
    core_default.permissions.push_back(name + ":default");
  }
  PermissionManifest core;
  core.default_permission_set = std::move(core_default);
  manifests.insert_or_assign("core", std::move(core));
  return manifests;
}

PermissionManifests build_permission_manifests() {
  PermissionManifests manifests = build_core_manifests();
  manifests.insert_or_assign(std::string(kAppManifestKey), build_app_manifest());
  return manifests;
}

}  // namespace vemso::config
