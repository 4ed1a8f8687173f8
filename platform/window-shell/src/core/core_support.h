// What the window shell's "plugin:" command areas share. Main thread only: the channel
// delivers every call there.
#pragma once

#include <gtk/gtk.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/result.h"
#include "../registry.h"
#include "window_shell/command.h"

namespace window_shell::core {

// A core command's answer; the dispatcher hands it to the call's resolver.
using Reply = platform::Result<nlohmann::json>;
using Handler = Reply (*)(const CommandCall&);

struct Route {
  std::string_view command;  // the name within its area: "title" is "plugin:window|title"
  Handler handler;
};

std::span<const Route> event_routes();
std::span<const Route> app_routes();
std::span<const Route> window_routes();
std::span<const Route> webview_routes();
std::span<const Route> path_routes();

// The window shell's own version, answered by "plugin:app|window_shell_version".
inline constexpr std::string_view kWindowShellVersion = "1.0.0";

// Argument extraction beyond CommandCall's own: a required number and a required list of texts.
// Missing keys and raw bodies give the same argument errors as CommandCall's.
platform::Result<double> required_number(const CommandCall& call, std::string_view key);
platform::Result<std::vector<std::string>> required_text_list(const CommandCall& call, std::string_view key);

// The window a query is about: the one named by the optional `label` argument, else the caller's.
platform::Result<WindowState*> target_window(const CommandCall& call);
// The calling window itself.
platform::Result<WindowState*> calling_window(const CommandCall& call);

// A handler that answers `query` about the call's target window (its web view, for the web-view
// commands: each window holds one, under the same label).
template <nlohmann::json (*query)(WindowState&)>
Reply about_target(const CommandCall& call) {
  auto w = target_window(call);
  if (!w) return platform::err(w.error());
  return query(**w);
}

// Geometry in physical pixels.
nlohmann::json position_json(int x, int y);
nlohmann::json size_json(int width, int height);
int scale_of(const WindowState& w);

}  // namespace window_shell::core

namespace window_shell {
// Sends an event to the listeners of every web view, or only of those labelled *label (events.cpp).
void emit_to_label(const std::string* label, const std::string& event, const nlohmann::json& payload);
}  // namespace window_shell
