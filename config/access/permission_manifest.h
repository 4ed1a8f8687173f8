// The permission manifests handed to the window shell's access control: which commands each
// permission allows or denies, and the named sets that group permissions.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vemso::config {

struct PermissionEntry {
  std::string identifier{};
  std::optional<std::string> description{};
  std::vector<std::string> commands_allowed{};
  std::vector<std::string> commands_denied{};
  std::optional<std::vector<nlohmann::json>> scope_allowed{};
  std::optional<std::vector<nlohmann::json>> scope_denied{};
  std::optional<std::vector<std::string>> platforms{};  // absent: every platform
  std::optional<uint64_t> version{};
};

struct PermissionSetEntry {
  std::string identifier{};
  std::string description{};
  // Identifiers within the set's own manifest, or "manifest:identifier" references.
  std::vector<std::string> permissions{};
};

// Maps keyed by text in byte order.
template <class V>
using TextMap = std::map<std::string, V, std::less<>>;

struct PermissionManifest {
  std::optional<PermissionSetEntry> default_permission_set{};
  TextMap<PermissionEntry> permissions{};
  TextMap<PermissionSetEntry> permission_sets{};
  std::optional<nlohmann::json> global_scope_schema{};
};

using PermissionManifests = TextMap<PermissionManifest>;

// The naming rule: "allow-" or "deny-" and the snake-case command with "-" for "_".
std::string allow_permission_id(std::string_view command);
std::string deny_permission_id(std::string_view command);

// One allowing and one denying permission for each command, nothing else.
TextMap<PermissionEntry> permissions_for_commands(std::span<const std::string_view> commands);

}  // namespace vemso::config
