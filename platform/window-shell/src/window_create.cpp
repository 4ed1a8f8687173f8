// Building a labelled window with its one web view (main thread).
#include <cmath>
#include <string>

#include "registry.h"
#include "shell_state.h"
#include "window_create.h"
#include "window_shell/global_api.h"

namespace window_shell {

namespace {

gpointer id_data(uint64_t id) { return reinterpret_cast<gpointer>(static_cast<uintptr_t>(id)); }
uint64_t data_id(gpointer data) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(data)); }

int logical(double v) { return static_cast<int>(std::lround(v)); }

bool valid_label(std::string_view label) {
  if (label.empty()) return false;
  for (char c : label) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '/' || c == ':';
    if (!ok) return false;
  }
  return true;
}

void notify(WindowState& w, const WindowEvent& event) {
  // A handler may add handlers; iterate over a copy.
  auto handlers = w.handlers;
  for (auto& h : handlers) h(event);
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  if (auto* w = registry().by_id(data_id(data))) {
    w->focused = true;
    notify(*w, {WindowEvent::Kind::Focused, true});
  }
  return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
  if (auto* w = registry().by_id(data_id(data))) {
    w->focused = false;
    notify(*w, {WindowEvent::Kind::Focused, false});
  }
  return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  if (auto* w = registry().by_id(data_id(data))) {
    w->maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    w->fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    if (event->changed_mask & GDK_WINDOW_STATE_FOCUSED) {
      w->focused = (event->new_window_state & GDK_WINDOW_STATE_FOCUSED) != 0;
    }
  }
  return FALSE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  if (auto* w = registry().by_id(data_id(data))) notify(*w, {WindowEvent::Kind::CloseRequested, false});
  return FALSE;  // go on and destroy
}

void on_destroy(GtkWidget*, gpointer data) {
  const uint64_t id = data_id(data);
  if (auto* w = registry().by_id(id)) {
    notify(*w, {WindowEvent::Kind::Destroyed, false});
    registry().remove(id);
  }
  if (registry().empty()) quit_loop(0);
}

void on_load_changed(WebKitWebView* webview, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_COMMITTED) forget_listeners(webview);
}

void on_webview_close(WebKitWebView*, gpointer data) {
  if (auto* w = registry().by_id(data_id(data))) gtk_window_close(w->window);
}

void add_script(WebKitUserContentManager* manager, const std::string& source) {
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

std::string first_page_uri(const FirstPage& page) {
  if (const auto* web = std::get_if<WebAddress>(&page)) return web->href;
  std::string path = std::get<LocalPage>(page).path;
  if (path.empty() || path[0] != '/') path.insert(0, "/");
  return std::string(kLocalScheme) + "://" + std::string(kLocalHost) + path;
}

}  // namespace

platform::Result<Window> create_window_now(WindowBuilder b) {
  if (!valid_label(b.label)) return platform::err("window label `" + b.label + "` is not allowed");
  if (registry().by_label(b.label)) return platform::err("a window labelled `" + b.label + "` already exists");

  auto content = GObjectPtr<WebKitUserContentManager>(webkit_user_content_manager_new());
  for (const auto& script : shell().global_scripts) add_script(content.get(), script);
  for (const auto& script : b.init_scripts) add_script(content.get(), script);

  auto* webview = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", shell().web_context.get(),
                                               "user-content-manager", content.get(), nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  auto* win = GTK_WINDOW(window);

  WindowState& state = registry().add(b.label);
  state.window = win;
  state.webview = webview;
  const gpointer data = id_data(state.id);

  gtk_window_set_title(win, b.title.c_str());
  gtk_window_set_default_size(win, logical(b.inner_size.width), logical(b.inner_size.height));
  gtk_window_set_resizable(win, b.resizable);
  gtk_window_set_deletable(win, b.closable);
  gtk_window_set_decorated(win, b.decorations);
  gtk_window_set_keep_above(win, b.always_on_top);
  gtk_window_set_keep_below(win, b.always_on_bottom);
  gtk_window_set_focus_on_map(win, b.focused);
  if (b.visible_on_all_workspaces) gtk_window_stick(win);
  if (b.min_inner_size) {
    gtk_widget_set_size_request(GTK_WIDGET(webview), logical(b.min_inner_size->width),
                                logical(b.min_inner_size->height));
  }
  if (b.max_inner_size) {
    GdkGeometry hints{};
    hints.max_width = logical(b.max_inner_size->width);
    hints.max_height = logical(b.max_inner_size->height);
    gtk_window_set_geometry_hints(win, nullptr, &hints, GDK_HINT_MAX_SIZE);
  }
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(webview));

  g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus_in), data);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus_out), data);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), data);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), data);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), data);
  g_signal_connect(webview, "load-changed", G_CALLBACK(on_load_changed), data);
  g_signal_connect(webview, "close", G_CALLBACK(on_webview_close), data);

  if (b.maximized) gtk_window_maximize(win);
  if (b.fullscreen) gtk_window_fullscreen(win);
  webkit_web_view_load_uri(webview, first_page_uri(b.first_page).c_str());
  if (b.visible) {
    gtk_widget_show_all(window);
    if (b.focused) gtk_window_present(win);
  } else {
    gtk_widget_show(GTK_WIDGET(webview));
  }
  return Window(state.id, state.label);
}

}  // namespace window_shell
