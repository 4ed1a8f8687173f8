// Events from the host to the pages' listeners.
#include "registry.h"
#include "shell_state.h"
#include "window_shell/app.h"
#include "window_shell/main_thread.h"

namespace window_shell {

namespace {

// With the default handler, dump throws on invalid UTF-8; here bad bytes become replacement
// characters and the event still goes out.
std::string json_text(const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

void deliver(WindowState& w, const std::string& event, const nlohmann::json& payload) {
  auto it = w.listeners.find(event);
  // An empty set is normal after the last unlisten, and skipping it saves running a script for
  // nobody.
  if (it == w.listeners.end() || it->second.empty()) return;
  const nlohmann::json ids(std::vector<uint64_t>(it->second.begin(), it->second.end()));
  // The guard makes the script do nothing in a page that has not defined the dispatch function.
  // The ids, name and payload are all embedded as JSON text, which takes care of quoting.
  const std::string script = "window.__VEMSO_SHELL_DISPATCH__&&window.__VEMSO_SHELL_DISPATCH__(" + json_text(ids) +
                             "," + json_text(event) + "," + json_text(payload) + ");";
  webkit_web_view_evaluate_javascript(w.webview, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

void forget_listeners(WebKitWebView* webview) {
  if (auto* w = registry().by_webview(webview)) w->listeners.clear();
}

void emit_to_label(const std::string* label, const std::string& event, const nlohmann::json& payload) {
  for (auto* w : registry().all()) {
    if (!label || w->label == *label) deliver(*w, event, payload);
  }
}

platform::Status App::emit(const std::string& event, const nlohmann::json& payload) const {
  // The lambda owns copies of both arguments because, off the main thread, it runs after this
  // method has returned.
  if (!post_to_main([event, payload] { emit_to_label(nullptr, event, payload); })) {
    return platform::err(kLoopEnded);
  }
  return {};
}

}  // namespace window_shell
