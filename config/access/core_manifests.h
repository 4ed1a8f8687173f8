// The window shell's core permission manifests as this application carries them: each core
// area declares the commands the window shell offers, and its default set grants them all.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "config/access/permission_manifest.h"

namespace vemso::config {

// The window shell's own version query, in the app area.
inline constexpr std::string_view kWindowShellVersionCommand = "window_shell_version";

namespace core_commands {

inline constexpr std::array<std::string_view, 8> kApp = {
    "version",     "name",          "window_shell_version", "identifier", "bundle_type",
    "register_listener", "remove_listener", "supports_multiple_windows"};
inline constexpr std::array<std::string_view, 4> kEvent = {"listen", "unlisten", "emit", "emit_to"};
inline constexpr std::array<std::string_view, 5> kImage = {"new", "from_bytes", "from_path", "rgba",
                                                           "size"};
inline constexpr std::array<std::string_view, 22> kMenu = {
    "new",           "append",          "prepend",
    "insert",        "remove",          "remove_at",
    "items",         "get",             "popup",
    "create_default", "set_as_app_menu", "set_as_window_menu",
    "text",          "set_text",        "is_enabled",
    "set_enabled",   "set_accelerator", "set_as_windows_menu_for_nsapp",
    "set_as_help_menu_for_nsapp", "is_checked", "set_checked",
    "set_icon"};
inline constexpr std::array<std::string_view, 8> kPath = {
    "resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename",
    "is_absolute"};
inline constexpr std::array<std::string_view, 1> kResources = {"close"};
inline constexpr std::array<std::string_view, 12> kTray = {
    "new",       "get_by_id",   "remove_by_id",      "set_icon",
    "set_menu",  "set_tooltip", "set_title",         "set_visible",
    "set_temp_dir_path", "set_icon_as_template", "set_icon_with_as_template",
    "set_show_menu_on_left_click"};
inline constexpr std::array<std::string_view, 4> kWebview = {
    "get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"};
inline constexpr std::array<std::string_view, 28> kWindow = {
    "get_all_windows",  "scale_factor",     "inner_position",   "outer_position",
    "inner_size",       "outer_size",       "is_fullscreen",    "is_minimized",
    "is_maximized",     "is_focused",       "is_decorated",     "is_resizable",
    "is_maximizable",   "is_minimizable",   "is_closable",      "is_visible",
    "is_enabled",       "title",            "current_monitor",  "primary_monitor",
    "monitor_from_point", "available_monitors", "cursor_position", "theme",
    "is_always_on_top", "activity_name",    "scene_identifier", "internal_toggle_maximize"};

}  // namespace core_commands

struct CoreArea {
  std::string_view name;  // "window": the manifest "core:window", the keys "plugin:window|..."
  std::span<const std::string_view> commands;  // in the order of the default set
};

// In the order in which "core:default" lists their default sets.
inline constexpr std::array<CoreArea, 9> kCoreAreas = {{
    {"path", core_commands::kPath},
    {"event", core_commands::kEvent},
    {"window", core_commands::kWindow},
    {"webview", core_commands::kWebview},
    {"app", core_commands::kApp},
    {"image", core_commands::kImage},
    {"resources", core_commands::kResources},
    {"menu", core_commands::kMenu},
    {"tray", core_commands::kTray},
}};

// "core" (the set of the nine default sets) and "core:<area>" for each area.
TextMap<PermissionManifest> build_core_manifests();

// The application's manifest under kAppManifestKey and the ten core manifests.
PermissionManifests build_permission_manifests();

}  // namespace vemso::config
