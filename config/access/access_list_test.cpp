#include "config/access/access_list.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "build_config.h"
#include "config/access/app_manifest.h"
#include "config/access/core_manifests.h"

namespace vemso::config {
namespace {

using window_shell::CallerOrigin;

AccessList resolve(const AppCapability& capability) {
  auto list = resolve_access_list(capability, build_permission_manifests());
  EXPECT_TRUE(list.ok()) << list.error();
  return list.ok() ? std::move(list).value() : AccessList{};
}

const AccessList& app_list() {
  static const AccessList list = resolve(app_capability());
  return list;
}

std::string https(std::string_view host) { return "https://" + std::string(host); }

TEST(AccessList, GrantsEveryKeyTheSameFourEntries) {
  const AccessList& list = app_list();
  ASSERT_EQ(list.allowed_commands.size(), 122u);
  EXPECT_TRUE(list.denied_commands.empty());
  EXPECT_TRUE(list.command_scopes.empty());
  EXPECT_TRUE(list.global_scopes.empty());

  const std::vector<std::string> remote = {https(build::kPlatformHost), https(build::kSubsiteHost),
                                           "https://*." + std::string(build::kPlatformDomain)};
  const AccessEntry::Remote* first_remote = nullptr;
  for (const auto& [key, entries] : list.allowed_commands) {
    ASSERT_EQ(entries.size(), 4u) << key;
    EXPECT_TRUE(std::holds_alternative<AccessEntry::Local>(entries[0].context));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const AccessEntry& e = entries[i];
      EXPECT_FALSE(e.scope_key);
      EXPECT_TRUE(e.webview_patterns.empty());
      std::vector<std::string> windows;
      for (const auto& p : e.window_patterns) windows.push_back(p.text());
      EXPECT_EQ(windows, (std::vector<std::string>{"main", "vemso-battle-*", "private-*"}));
      if (i == 0) continue;
      const auto& r = std::get<AccessEntry::Remote>(e.context);
      EXPECT_EQ(r.text, remote[i - 1]);
    }
    // Compiled URL patterns are shared, not compiled per key.
    const auto& r = std::get<AccessEntry::Remote>(entries[1].context);
    if (first_remote == nullptr) first_remote = &r;
    EXPECT_EQ(r.pattern, first_remote->pattern) << key;
  }
}

TEST(AccessList, KeysAreTheAppCommandsAndTheCoreDefaultSets) {
  std::set<std::string> app;
  std::map<std::string, std::size_t> per_area;
  for (const auto& [key, entries] : app_list().allowed_commands) {
    if (!key.starts_with("plugin:")) {
      app.insert(key);
      continue;
    }
    const auto bar = key.find('|');
    ASSERT_NE(bar, std::string::npos) << key;
    ++per_area[key.substr(7, bar - 7)];
  }
  EXPECT_EQ(app, std::set<std::string>(kAppCommands.begin(), kAppCommands.end()));
  EXPECT_EQ(per_area, (std::map<std::string, std::size_t>{{"app", 8},
                                                          {"event", 4},
                                                          {"image", 5},
                                                          {"menu", 22},
                                                          {"path", 8},
                                                          {"resources", 1},
                                                          {"tray", 12},
                                                          {"webview", 4},
                                                          {"window", 28}}));
}

TEST(AccessList, MainOnThePlatformOriginPassesForEveryKey) {
  const CallerOrigin origin = CallerOrigin::remote(build::kPlatformOrigin);
  for (const auto& [key, entries] : app_list().allowed_commands) {
    auto kept = check_command_access(app_list(), key, "main", "main", origin);
    ASSERT_TRUE(kept.ok()) << kept.error();
    // The platform host's own entry and the one for every subdomain, in list order.
    ASSERT_EQ(kept->size(), 2u) << key;
    EXPECT_EQ((*kept)[0], &entries[1]);
    EXPECT_EQ((*kept)[1], &entries[3]);
  }
}

// Every origin × window label × key: admitted exactly when all three are.
TEST(AccessList, AdmitsOnlyGrantedWindowsOnGrantedOriginsForGrantedKeys) {
  const std::string domain = build::kPlatformDomain;
  const std::string host = build::kPlatformHost;
  const std::vector<std::pair<CallerOrigin, bool>> origins = {
      {CallerOrigin::remote(https(host)), true},
      {CallerOrigin::remote(https(host) + ":443"), true},
      {CallerOrigin::remote(https(build::kSubsiteHost)), true},
      {CallerOrigin::remote("https://a.b." + domain), true},
      {CallerOrigin::local("shell://localhost"), true},
      {CallerOrigin::remote("http://" + host), false},
      {CallerOrigin::remote(https(domain)), false},
      {CallerOrigin::remote(https(host) + ":8443"), false},
      {CallerOrigin::remote("https://evil.test"), false},
      {CallerOrigin::remote("https://evil" + domain), false},
      {CallerOrigin::remote(https(host) + ".evil.test"), false},
      {CallerOrigin::remote("not an address"), false},
      {CallerOrigin::remote(""), false},
  };
  const std::vector<std::pair<std::string, bool>> labels = {
      {"main", true},           {"vemso-battle-", true}, {"vemso-battle-7", true},
      {"private-", true},       {"private-x", true},     {"Main", false},
      {"mainx", false},         {"vemso-battle", false}, {"private", false},
      {"vemso-game", false},    {"", false},
  };
  const std::vector<std::pair<std::string, bool>> keys = {
      {"vemso_app_ready", true},
      {"ulvo_devtools", true},
      {"plugin:window|title", true},
      {"plugin:window|is_maximized", true},
      {"plugin:app|window_shell_version", true},
      {"plugin:event|listen", true},
      {"plugin:window|set_title", false},
      {"plugin:webview|create_webview", false},
      {"TTS_STOP", false},
      {"tts_stop ", false},
      {"tts_sto", false},
      {"no_such_command", false},
      {"plugin:window|", false},
  };
  for (const auto& [origin, origin_ok] : origins) {
    for (const auto& [label, label_ok] : labels) {
      for (const auto& [key, key_ok] : keys) {
        // The web view's label never grants: this list has no webview patterns.
        auto result = check_command_access(app_list(), key, label, "main", origin);
        const std::string where = key + " from " + label + " on " + origin.address;
        if (origin_ok && label_ok && key_ok) {
          EXPECT_TRUE(result.ok()) << where;
        } else {
          ASSERT_FALSE(result.ok()) << where;
          EXPECT_EQ(result.error(), "Command " + key + " not allowed by ACL") << where;
        }
      }
    }
  }
}

TEST(AccessList, LocalAndRemoteEntriesMatchOnlyTheirOwnKind) {
  // An address that a remote entry admits does not make a local caller remote, nor the other way.
  auto local = check_command_access(app_list(), "tts_stop", "main", "main",
                                    CallerOrigin::local(build::kPlatformOrigin));
  ASSERT_TRUE(local.ok());
  ASSERT_EQ(local->size(), 1u);
  EXPECT_TRUE(std::holds_alternative<AccessEntry::Local>((*local)[0]->context));
}

TEST(Resolution, CoreDefaultIsTheNineDefaultSets) {
  AppCapability whole = app_capability();
  whole.permissions = {"core:default"};
  AppCapability one_by_one = whole;
  one_by_one.permissions.clear();
  for (const CoreArea& area : kCoreAreas) {
    one_by_one.permissions.push_back("core:" + std::string(area.name) + ":default");
  }
  std::set<std::string> a, b;
  for (const auto& [key, e] : resolve(whole).allowed_commands) a.insert(key);
  for (const auto& [key, e] : resolve(one_by_one).allowed_commands) b.insert(key);
  EXPECT_EQ(a.size(), 92u);
  EXPECT_EQ(a, b);
}

TEST(Resolution, TheApplicationManifestAsAWholeGrantsNothing) {
  AppCapability capability = app_capability();
  capability.permissions = {std::string(kAppManifestKey) + ":default"};
  EXPECT_TRUE(resolve(capability).allowed_commands.empty());
}

TEST(Resolution, AGrantedDenialWinsOverTheAllowance) {
  AppCapability capability = app_capability();
  capability.permissions = {"allow-tts-stop", "deny-tts-stop", "allow-tts-speak"};
  const AccessList list = resolve(capability);
  const CallerOrigin origin = CallerOrigin::remote(build::kPlatformOrigin);
  EXPECT_FALSE(check_command_access(list, "tts_stop", "main", "main", origin).ok());
  EXPECT_TRUE(check_command_access(list, "tts_speak", "main", "main", origin).ok());
}

TEST(Resolution, FailsOnBadReferencesAndPatterns) {
  PermissionManifests looping = build_permission_manifests();
  looping.at("core:event").permission_sets["loop"] =
      PermissionSetEntry{.identifier = "loop", .permissions = {"loop"}};

  struct Case {
    std::string what;
    AppCapability capability;
    const PermissionManifests* manifests;
  };
  const PermissionManifests manifests = build_permission_manifests();
  AppCapability unknown = app_capability();
  unknown.permissions = {"allow-no-such-command"};
  AppCapability unknown_manifest = app_capability();
  unknown_manifest.permissions = {"core:nowhere:default"};
  AppCapability cycle = app_capability();
  cycle.permissions = {"core:event:loop"};
  AppCapability bad_url = app_capability();
  bad_url.remote_urls = {"https://host/:name"};
  AppCapability bad_label = app_capability();
  bad_label.windows = {"main-[0-9"};
  for (const Case& c : std::vector<Case>{{"unknown permission", unknown, &manifests},
                                         {"unknown manifest", unknown_manifest, &manifests},
                                         {"cycle of sets", cycle, &looping},
                                         {"bad URL pattern", bad_url, &manifests},
                                         {"bad label pattern", bad_label, &manifests}}) {
    EXPECT_FALSE(resolve_access_list(c.capability, *c.manifests).ok()) << c.what;
  }
}

}  // namespace
}  // namespace vemso::config
