// The open windows, by id and label. Main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "window_shell/window.h"

namespace window_shell {

struct WindowState {
  uint64_t id = 0;
  std::string label;
  GtkWindow* window = nullptr;        // owned by GTK (a toplevel)
  WebKitWebView* webview = nullptr;   // the window's only child
  bool maximized = false;             // tracked from window-state-event
  bool fullscreen = false;
  bool focused = false;
  // The inner size last asked for and not yet centred on: a resize takes effect only when the
  // window manager answers, so a centre right after it must use this size.
  std::optional<std::pair<int, int>> requested_size;
  std::vector<std::function<void(const WindowEvent&)>> handlers;
  // Event name -> the page's listener ids; cleared when a new page commits.
  std::map<std::string, std::set<uint64_t>, std::less<>> listeners;
};

class Registry {
 public:
  WindowState& add(std::string label);
  void remove(uint64_t id);
  WindowState* by_id(uint64_t id);
  WindowState* by_label(std::string_view label);
  WindowState* by_webview(const WebKitWebView* webview);
  std::vector<WindowState*> all();
  bool empty() const { return windows_.empty(); }

 private:
  std::map<uint64_t, std::unique_ptr<WindowState>> windows_;
  uint64_t next_id_ = 1;
};

Registry& registry();

}  // namespace window_shell
