// The application's own page commands and the manifest that declares them.
#pragma once

#include <array>
#include <string_view>

#include "config/access/permission_manifest.h"

namespace vemso::config {

// Every command the application declares, routed or not.
inline constexpr std::array<std::string_view, 30> kAppCommands = {
    "vemso_window_ctl",     "vemso_open_window",     "vemso_open_app_window",
    "vemso_gate_open",      "vemso_gate_show",       "vemso_app_ready",
    "tts_available",        "tts_speak",             "tts_stop",
    "vemso_signin_mint",    "vemso_signin_share",    "vemso_signin_state",
    "vemso_signin_forget",  "vemso_signin_forget_here",
    "vemso_update_begin",   "vemso_update_chunk",    "vemso_update_install",
    "vemso_feltom_begin",   "vemso_feltom_chunk",    "vemso_feltom_cancel",
    "vemso_feltom_install", "vemso_feltom_installed", "vemso_feltom_launch",
    "vemso_rd_info",        "vemso_rd_start",        "vemso_rd_new_password",
    "vemso_rd_set_password",
    "ulvo_devtools",        "ulvo_private_window",   "ulvo_set_options",
};

// The window shell's key for the application's own manifest in the manifests map.
inline constexpr std::string_view kAppManifestKey = "__app__";

// 60 permissions, no default set, no permission sets.
PermissionManifest build_app_manifest();

}  // namespace vemso::config
