/*
 * Keeps the open windows in a map ordered by id. Each state has its own allocation, so pointers
 * handed out stay valid until remove is called for that window.
 */
#include "registry.h"

#include <cassert>

#include "window_shell/main_thread.h"

namespace window_shell {

WindowState& Registry::add(std::string label) {
  auto state = std::make_unique<WindowState>();
  // Ids only count up, so one kept after its window has closed finds nothing rather than a newer
  // window.
  state->id = next_id_++;
  state->label = std::move(label);
  auto& ref = *state;
  windows_.emplace(ref.id, std::move(state));
  return ref;
}

void Registry::remove(uint64_t id) { windows_.erase(id); }

WindowState* Registry::by_id(uint64_t id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

WindowState* Registry::by_label(std::string_view label) {
  for (auto& [id, w] : windows_) {
    // Labels are not checked for uniqueness in add; with duplicates the lowest id wins.
    if (w->label == label) return w.get();
  }
  return nullptr;
}

WindowState* Registry::by_webview(const WebKitWebView* webview) {
  for (auto& [id, w] : windows_) {
    if (w->webview == webview) return w.get();
  }
  return nullptr;
}

std::vector<WindowState*> Registry::all() {
  std::vector<WindowState*> out;
  out.reserve(windows_.size());
  for (auto& [id, w] : windows_) out.push_back(w.get());
  return out;
}

Registry& registry() {
  assert(on_main_thread());
  static Registry r;
  return r;
}

}  // namespace window_shell
