// Window and web-view operations: performed on the main thread, requested from anywhere.
#include <cmath>
#include <tuple>
#include <utility>

#include "registry.h"
#include "shell_state.h"
#include "window_shell/main_thread.h"
#include "window_shell/window.h"

namespace window_shell {

namespace {

std::string gone_text(const std::string& label) { return "window `" + label + "` is not open"; }

// Runs an operation on the window: at once on the main thread, else queued without waiting.
template <class F>
platform::Status perform(uint64_t id, const std::string& label, F op) {
  if (on_main_thread()) {
    auto* w = registry().by_id(id);
    if (!w) return platform::err(gone_text(label));
    op(*w);
    return {};
  }
  if (!post_to_main([id, op = std::move(op)]() mutable {
        if (auto* w = registry().by_id(id)) op(*w);
      })) {
    return platform::err(kLoopEnded);
  }
  return {};
}

// Asks the main thread for a value of the window and waits for it.
template <class F>
auto query(uint64_t id, const std::string& label, F get) -> platform::Result<std::invoke_result_t<F&, WindowState&>> {
  using R = std::invoke_result_t<F&, WindowState&>;
  auto result = run_on_main([id, &label, &get]() -> platform::Result<R> {
    auto* w = registry().by_id(id);
    if (!w) return platform::err(gone_text(label));
    return get(*w);
  });
  if (!result) return platform::err(result.error());
  return std::move(result).value();
}

int logical(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

platform::Status Window::show() const {
  return perform(id_, label_, [](WindowState& w) { gtk_widget_show_all(GTK_WIDGET(w.window)); });
}
platform::Status Window::focus() const {
  return perform(id_, label_, [](WindowState& w) { gtk_window_present(w.window); });
}
platform::Status Window::close() const {
  return perform(id_, label_, [](WindowState& w) { gtk_window_close(w.window); });
}
platform::Status Window::maximize() const {
  return perform(id_, label_, [](WindowState& w) { gtk_window_maximize(w.window); });
}
platform::Status Window::unmaximize() const {
  return perform(id_, label_, [](WindowState& w) { gtk_window_unmaximize(w.window); });
}
platform::Status Window::set_fullscreen(bool on) const {
  return perform(id_, label_, [on](WindowState& w) {
    if (on) {
      gtk_window_fullscreen(w.window);
    } else {
      gtk_window_unfullscreen(w.window);
    }
  });
}
platform::Status Window::set_inner_size(LogicalSize size) const {
  return perform(id_, label_, [size](WindowState& w) {
    const int width = logical(size.width), height = logical(size.height);
    gtk_window_resize(w.window, width, height);
    w.requested_size = {width, height};
  });
}
platform::Status Window::center() const {
  return perform(id_, label_, [](WindowState& w) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w.window));
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
    GdkMonitor* monitor = gdk ? gdk_display_get_monitor_at_window(display, gdk) : gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    // A mapped window reports the size it has, not one still being asked for.
    int width = 0, height = 0;
    if (w.requested_size) {
      std::tie(width, height) = *std::exchange(w.requested_size, std::nullopt);
    } else {
      gtk_window_get_size(w.window, &width, &height);
    }
    gtk_window_move(w.window, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
  });
}
platform::Status Window::set_decorations(bool on) const {
  return perform(id_, label_, [on](WindowState& w) { gtk_window_set_decorated(w.window, on); });
}
platform::Status Window::on_event(std::function<void(const WindowEvent&)> handler) const {
  return perform(id_, label_, [handler = std::move(handler)](WindowState& w) { w.handlers.push_back(handler); });
}

platform::Result<std::string> Window::url() const {
  return query(id_, label_, [](WindowState& w) {
    const char* uri = webkit_web_view_get_uri(w.webview);
    return std::string(uri ? uri : "");
  });
}
platform::Status Window::navigate(const std::string& href) const {
  return perform(id_, label_, [href](WindowState& w) { webkit_web_view_load_uri(w.webview, href.c_str()); });
}
platform::Status Window::clear_browsing_data() const {
  return perform(id_, label_, [](WindowState& w) {
    WebKitWebsiteDataManager* data = webkit_web_view_get_website_data_manager(w.webview);
    webkit_website_data_manager_clear(data, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, nullptr, nullptr);
  });
}
platform::Status Window::with_webview(std::function<void(WebKitWebView*)> fn) const {
  auto result = query(id_, label_, [&fn](WindowState& w) {
    fn(w.webview);
    return true;
  });
  if (!result) return platform::err(result.error());
  return {};
}

}  // namespace window_shell
