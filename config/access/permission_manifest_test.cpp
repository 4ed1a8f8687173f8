#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "config/access/app_manifest.h"
#include "config/access/core_manifests.h"

namespace vemso::config {
namespace {

TEST(NamingRule, DashesForUnderscores) {
  EXPECT_EQ(allow_permission_id("vemso_feltom_installed"), "allow-vemso-feltom-installed");
  EXPECT_EQ(deny_permission_id("vemso_signin_forget_here"), "deny-vemso-signin-forget-here");
  EXPECT_EQ(allow_permission_id("tts_stop"), "allow-tts-stop");
  EXPECT_EQ(allow_permission_id("window_shell_version"), "allow-window-shell-version");
}

TEST(AppManifest, DeclaresTheThirtyCommands) {
  // Written out independently of kAppCommands, in byte order.
  const std::vector<std::string> expected = {
      "tts_available",          "tts_speak",           "tts_stop",
      "ulvo_devtools",          "ulvo_private_window", "ulvo_set_options",
      "vemso_app_ready",        "vemso_feltom_begin",  "vemso_feltom_cancel",
      "vemso_feltom_chunk",     "vemso_feltom_install", "vemso_feltom_installed",
      "vemso_feltom_launch",    "vemso_gate_open",     "vemso_gate_show",
      "vemso_open_app_window",  "vemso_open_window",   "vemso_rd_info",
      "vemso_rd_new_password",  "vemso_rd_set_password", "vemso_rd_start",
      "vemso_signin_forget",    "vemso_signin_forget_here", "vemso_signin_mint",
      "vemso_signin_share",     "vemso_signin_state",  "vemso_update_begin",
      "vemso_update_chunk",     "vemso_update_install", "vemso_window_ctl"};
  std::vector<std::string> declared(kAppCommands.begin(), kAppCommands.end());
  std::sort(declared.begin(), declared.end());
  EXPECT_EQ(declared, expected);
}

TEST(AppManifest, HoldsOneAllowingAndOneDenyingPermissionPerCommand) {
  const PermissionManifest manifest = build_app_manifest();
  EXPECT_FALSE(manifest.default_permission_set);
  EXPECT_TRUE(manifest.permission_sets.empty());
  EXPECT_FALSE(manifest.global_scope_schema);
  ASSERT_EQ(manifest.permissions.size(), 60u);
  for (std::string_view command : kAppCommands) {
    std::string dashed(command);
    std::replace(dashed.begin(), dashed.end(), '_', '-');
    const auto allow = manifest.permissions.find("allow-" + dashed);
    const auto deny = manifest.permissions.find("deny-" + dashed);
    ASSERT_NE(allow, manifest.permissions.end()) << command;
    ASSERT_NE(deny, manifest.permissions.end()) << command;
    EXPECT_EQ(allow->second.commands_allowed, std::vector<std::string>{std::string(command)});
    EXPECT_TRUE(allow->second.commands_denied.empty());
    EXPECT_EQ(deny->second.commands_denied, std::vector<std::string>{std::string(command)});
    EXPECT_TRUE(deny->second.commands_allowed.empty());
  }
  for (const auto& [id, entry] : manifest.permissions) {
    EXPECT_EQ(entry.identifier, id);
    EXPECT_FALSE(entry.description || entry.scope_allowed || entry.scope_denied ||
                 entry.platforms || entry.version)
        << id;
  }
}

TEST(CoreManifests, TenManifestsWithTheirDefaultSets) {
  const auto manifests = build_core_manifests();
  std::vector<std::string> names;
  for (const auto& [name, manifest] : manifests) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"core", "core:app", "core:event", "core:image",
                                             "core:menu", "core:path", "core:resources",
                                             "core:tray", "core:webview", "core:window"}));

  const PermissionManifest& core = manifests.at("core");
  EXPECT_TRUE(core.permissions.empty());
  ASSERT_TRUE(core.default_permission_set);
  EXPECT_EQ(core.default_permission_set->permissions,
            (std::vector<std::string>{"core:path:default", "core:event:default",
                                      "core:window:default", "core:webview:default",
                                      "core:app:default", "core:image:default",
                                      "core:resources:default", "core:menu:default",
                                      "core:tray:default"}));

  // Default-set size and a first and last member of each, as the sets list them.
  struct Expected {
    std::string manifest;
    std::size_t size;
    std::string first;
    std::string last;
  };
  for (const Expected& e : std::vector<Expected>{
           {"core:app", 8, "allow-version", "allow-supports-multiple-windows"},
           {"core:event", 4, "allow-listen", "allow-emit-to"},
           {"core:image", 5, "allow-new", "allow-size"},
           {"core:menu", 22, "allow-new", "allow-set-icon"},
           {"core:path", 8, "allow-resolve-directory", "allow-is-absolute"},
           {"core:resources", 1, "allow-close", "allow-close"},
           {"core:tray", 12, "allow-new", "allow-set-show-menu-on-left-click"},
           {"core:webview", 4, "allow-get-all-webviews", "allow-internal-toggle-devtools"},
           {"core:window", 28, "allow-get-all-windows", "allow-internal-toggle-maximize"}}) {
    const PermissionManifest& m = manifests.at(e.manifest);
    ASSERT_TRUE(m.default_permission_set) << e.manifest;
    const PermissionSetEntry& set = *m.default_permission_set;
    EXPECT_EQ(set.identifier, "default");
    EXPECT_EQ(set.description, "");
    ASSERT_EQ(set.permissions.size(), e.size) << e.manifest;
    EXPECT_EQ(set.permissions.front(), e.first);
    EXPECT_EQ(set.permissions.back(), e.last);
    // The manifest declares exactly the commands of its default set.
    EXPECT_EQ(m.permissions.size(), 2 * e.size) << e.manifest;
    for (const std::string& id : set.permissions) EXPECT_TRUE(m.permissions.contains(id)) << id;
  }
  EXPECT_EQ(manifests.at("core:app").default_permission_set->permissions[2],
            "allow-window-shell-version");
}

TEST(PermissionManifests, TheApplicationsBesideTheCoreOnes) {
  const PermissionManifests manifests = build_permission_manifests();
  EXPECT_EQ(manifests.size(), 11u);
  ASSERT_TRUE(manifests.contains(kAppManifestKey));
  EXPECT_EQ(manifests.find(kAppManifestKey)->second.permissions.size(), 60u);
  EXPECT_TRUE(manifests.contains("core:window"));
}

}  // namespace
}  // namespace vemso::config
