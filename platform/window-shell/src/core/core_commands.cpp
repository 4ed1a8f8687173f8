// The window shell's own "plugin:<area>|<command>" commands: one table from key to handler,
// built once. Areas this application has nothing for answer one fixed text each.
#include <map>
#include <string>

#include "core_support.h"
#include "../shell_state.h"

namespace window_shell {

namespace {

using core::Handler;

constexpr std::string_view kPrefix = "plugin:";

const std::map<std::string, Handler, std::less<>>& handlers() {
  static const auto table = [] {
    std::map<std::string, Handler, std::less<>> out;
    const std::pair<std::string_view, std::span<const core::Route>> areas[] = {
        {"event", core::event_routes()}, {"app", core::app_routes()},   {"window", core::window_routes()},
        {"webview", core::webview_routes()}, {"path", core::path_routes()},
    };
    for (const auto& [area, routes] : areas) {
      for (const auto& route : routes) {
        out.emplace(std::string(kPrefix) + std::string(area) + "|" + std::string(route.command), route.handler);
      }
    }
    return out;
  }();
  return table;
}

// The areas of the core that this application does not have.
const std::map<std::string, std::string, std::less<>>& absent_areas() {
  static const std::map<std::string, std::string, std::less<>> table = {
      {"image", "images are not available in this application"},
      {"menu", "menus are not available in this application"},
      {"resources", "resources are not available in this application"},
      {"tray", "tray icons are not available in this application"},
  };
  return table;
}

// "plugin:menu|new" -> "menu"; empty when the key has no area.
std::string_view area_of(std::string_view key) {
  if (!key.starts_with(kPrefix)) return {};
  key.remove_prefix(kPrefix.size());
  const auto bar = key.find('|');
  return bar == std::string_view::npos ? std::string_view() : key.substr(0, bar);
}

}  // namespace

void handle_core_command(CommandCall& call) {
  const auto& table = handlers();
  if (const auto it = table.find(call.name()); it != table.end()) return call.answer(it->second(call));
  const auto& absent = absent_areas();
  if (const auto it = absent.find(area_of(call.name())); it != absent.end()) return call.reject(it->second);
  call.reject(not_found_text(call.name()));
}

}  // namespace window_shell
