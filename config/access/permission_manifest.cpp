#include "config/access/permission_manifest.h"

#include <algorithm>

namespace vemso::config {
namespace {

std::string permission_id(std::string_view prefix, std::string_view command) {
  std::string id(prefix);
  id += command;
  std::replace(id.begin() + static_cast<std::ptrdiff_t>(prefix.size()), id.end(), '_', '-');
  return id;
}

}  // namespace

std::string allow_permission_id(std::string_view command) {
  return permission_id("allow-", command);
}

std::string deny_permission_id(std::string_view command) { return permission_id("deny-", command); }

TextMap<PermissionEntry> permissions_for_commands(std::span<const std::string_view> commands) {
  TextMap<PermissionEntry> permissions;
  for (std::string_view command : commands) {
    std::string id = allow_permission_id(command);
    permissions.insert_or_assign(
        id, PermissionEntry{.identifier = id, .commands_allowed = {std::string(command)}});
  }
  for (std::string_view command : commands) {
    std::string id = deny_permission_id(command);
    permissions.insert_or_assign(
        id, PermissionEntry{.identifier = id, .commands_denied = {std::string(command)}});
  }
  return permissions;
}

}  // namespace vemso::config
