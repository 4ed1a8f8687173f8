/*
 * Turns one capability into an access list that maps command keys to the contexts where they are
 * allowed or denied. Label and URL patterns are compiled first. Resolver then follows each
 * permission reference through the manifests and gathers command keys in two sets, and at the end
 * every key gets one entry per context. The first failure at any step returns an error, so a
 * caller never sees a partial list.
 */
#include <set>

#include "config/access/access_list.h"
#include "config/access/app_manifest.h"

namespace vemso::config {
namespace {

// Deeper than any real grant; stops a cycle of sets.
constexpr int kMaxSetDepth = 16;

// Application commands keep their bare name, while others are prefixed with their manifest, less a
// leading "core:". Manifest "core:window" with command "close" gives "plugin:window|close".
std::string command_key(std::string_view manifest, std::string_view command) {
  if (manifest == kAppManifestKey) return std::string(command);
  std::string_view area = manifest;
  if (area.starts_with("core:")) area.remove_prefix(5);
  std::string key = "plugin:";
  key.append(area).append("|").append(command);
  return key;
}

class Resolver {
 public:
  explicit Resolver(const PermissionManifests& manifests) : manifests_(manifests) {}

  // A reference without a manifest name belongs to the manifest it appears in.
  platform::Status grant(std::string_view reference, std::string_view within, int depth) {
    // References from the capability start at depth 0, so depth 16 still resolves and depth 17 is
    // refused.
    if (depth > kMaxSetDepth) {
      return platform::err("permission sets nest too deeply at " + std::string(reference));
    }
    std::string_view manifest_name = within;
    std::string_view id = reference;
    // The split is at the last colon because manifest names can contain one themselves:
    // "core:window:allow-close" gives manifest "core:window" and id "allow-close".
    if (const auto colon = reference.rfind(':'); colon != std::string_view::npos) {
      manifest_name = reference.substr(0, colon);
      id = reference.substr(colon + 1);
    }
    const auto manifest = manifests_.find(manifest_name);
    if (manifest == manifests_.end()) {
      return platform::err("unknown permission manifest in " + std::string(reference));
    }
    const PermissionManifest& m = manifest->second;

    // Sets are looked up before single permissions, so a set hides a permission with the same id,
    // and "default" never reaches the permission lookup.
    const PermissionSetEntry* set = nullptr;
    if (id == "default") {
      // A manifest without a default set grants nothing as a whole.
      if (!m.default_permission_set) return {};
      set = &*m.default_permission_set;
    } else if (const auto named = m.permission_sets.find(id); named != m.permission_sets.end()) {
      set = &named->second;
    }
    if (set != nullptr) {
      for (const std::string& member : set->permissions) {
        // Members are resolved against the manifest that holds the set, not the one that referred
        // to it.
        if (auto status = grant(member, manifest_name, depth + 1); !status.ok()) return status;
      }
      return {};
    }

    const auto permission = m.permissions.find(id);
    if (permission == m.permissions.end()) {
      return platform::err("unknown permission " + std::string(reference));
    }
    for (const std::string& command : permission->second.commands_allowed) {
      allowed.insert(command_key(manifest_name, command));
    }
    for (const std::string& command : permission->second.commands_denied) {
      denied.insert(command_key(manifest_name, command));
    }
    return {};
  }

  // As sets, these absorb commands named by several permissions. A key may end up in both, and
  // nothing here settles that conflict.
  std::set<std::string> allowed;
  std::set<std::string> denied;

 private:
  // Held by reference, so the manifests must outlive the resolver.
  const PermissionManifests& manifests_;
};

platform::Result<std::vector<platform::glob::Pattern>> compile_labels(
    const std::vector<std::string>& texts) {
  std::vector<platform::glob::Pattern> patterns;
  for (const std::string& text : texts) {
    auto pattern = platform::glob::Pattern::compile(text);
    if (!pattern.ok()) return platform::err("label pattern " + text + ": " + pattern.error());
    patterns.push_back(std::move(pattern).value());
  }
  return patterns;
}

}  // namespace

platform::Result<AccessList> resolve_access_list(const AppCapability& capability,
                                                 const PermissionManifests& manifests) {
  auto windows = compile_labels(capability.windows);
  if (!windows.ok()) return platform::err(std::move(windows).error());
  auto webviews = compile_labels(capability.webviews);
  if (!webviews.ok()) return platform::err(std::move(webviews).error());

  std::vector<std::variant<AccessEntry::Local, AccessEntry::Remote>> contexts;
  // Without the local flag and without remote URLs this list stays empty, and each key then maps
  // to an empty entry list.
  if (capability.local) contexts.emplace_back(AccessEntry::Local{});
  for (const std::string& text : capability.remote_urls) {
    auto pattern = platform::urlpattern::parse_page_pattern(text);
    if (!pattern.ok()) return platform::err("URL pattern " + text + ": " + pattern.error());
    // The compiled pattern sits behind a shared pointer, so the copies made for every key refer to
    // one object.
    contexts.emplace_back(AccessEntry::Remote{
        std::make_shared<const platform::urlpattern::UrlPattern>(std::move(pattern).value()),
        text});
  }

  Resolver resolver(manifests);
  for (const std::string& reference : capability.permissions) {
    if (auto status = resolver.grant(reference, kAppManifestKey, 0); !status.ok()) {
      return platform::err(status.error());
    }
  }

  // Makes a fresh list for each key. With local access and two URL patterns, each key gets three
  // entries.
  const auto entries = [&] {
    std::vector<AccessEntry> list;
    for (const auto& context : contexts) {
      list.push_back({std::nullopt, *windows, *webviews, context});
    }
    return list;
  };
  AccessList list;
  for (const std::string& key : resolver.allowed) list.allowed_commands.emplace(key, entries());
  for (const std::string& key : resolver.denied) list.denied_commands.emplace(key, entries());
  return list;
}

}  // namespace vemso::config
