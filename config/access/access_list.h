// The resolved access list and the check that every command call passes before any handler
// sees it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/access/capability.h"
#include "config/access/permission_manifest.h"
#include "platform/base/result.h"
#include "platform/glob/glob.h"
#include "platform/urlpattern/urlpattern.h"
#include "window_shell/context.h"

namespace vemso::config {

struct AccessEntry {
  struct Local {};
  struct Remote {
    std::shared_ptr<const platform::urlpattern::UrlPattern> pattern;  // shared, read-only
    std::string text;
  };

  std::optional<uint64_t> scope_key;
  std::vector<platform::glob::Pattern> window_patterns;
  std::vector<platform::glob::Pattern> webview_patterns;
  std::variant<Local, Remote> context;
};

struct ResolvedScope {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

struct AccessList {
  // Command key: an application command's name, or "plugin:<area>|<command>".
  TextMap<std::vector<AccessEntry>> allowed_commands;
  TextMap<std::vector<AccessEntry>> denied_commands;
  std::map<uint64_t, ResolvedScope> command_scopes;
  TextMap<ResolvedScope> global_scopes;
};

// Follows the capability's permissions (through sets, to any depth) to the commands they
// allow and deny, and gives each command key one entry per granted context: local content
// first, then the remote URL patterns in order. Fails on an unknown reference, a cycle of
// sets, or a pattern that does not compile.
platform::Result<AccessList> resolve_access_list(const AppCapability& capability,
                                                 const PermissionManifests& manifests);

// The entries that admit the call, in list order and pointing into the list, or the refusal
// "Command <key> not allowed by ACL". The key is the command name as the page sent it.
platform::Result<std::vector<const AccessEntry*>> check_command_access(
    const AccessList& list, std::string_view key, std::string_view window_label,
    std::string_view webview_label, const window_shell::CallerOrigin& origin);

}  // namespace vemso::config
