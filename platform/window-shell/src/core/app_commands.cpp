// "plugin:app|...": who the application is. It is not installed from a package, so it has no
// bundle type; listener registration is accepted and has nothing to do on this platform.
#include "core_support.h"
#include "../shell_state.h"

namespace window_shell::core {

namespace {

using nlohmann::json;

json text(std::string_view value) { return json(std::string(value)); }

Reply version(const CommandCall&) { return text(shell().context->version()); }
Reply name(const CommandCall&) { return text(shell().context->product_name()); }
Reply identifier(const CommandCall&) { return text(shell().context->identifier()); }
Reply window_shell_version(const CommandCall&) { return text(kWindowShellVersion); }
Reply nothing(const CommandCall&) { return json(); }
Reply supports_multiple_windows(const CommandCall&) { return json(true); }

constexpr Route kRoutes[] = {
    {"version", version},
    {"name", name},
    {"window_shell_version", window_shell_version},
    {"identifier", identifier},
    {"bundle_type", nothing},
    {"register_listener", nothing},
    {"remove_listener", nothing},
    {"supports_multiple_windows", supports_multiple_windows},
};

}  // namespace

std::span<const Route> app_routes() { return kRoutes; }

}  // namespace window_shell::core
