// "plugin:webview|...": every window holds one web view under the window's own label.
// Position (within the window) and size are physical pixels.
#include <webkit2/webkit2.h>

#include "core_support.h"

namespace window_shell::core {

namespace {

using nlohmann::json;


json position(WindowState& w) {
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(GTK_WIDGET(w.webview), GTK_WIDGET(w.window), 0, 0, &x, &y);
  return position_json(x * scale_of(w), y * scale_of(w));
}

json size(WindowState& w) {
  GtkAllocation a;
  gtk_widget_get_allocation(GTK_WIDGET(w.webview), &a);
  return size_json(a.width * scale_of(w), a.height * scale_of(w));
}

// Turns the developer extras on and shows the inspector, or closes it when it is open.
json toggle_devtools(WindowState& w) {
  webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(w.webview), TRUE);
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(w.webview);
  if (webkit_web_inspector_get_web_view(inspector)) {
    webkit_web_inspector_close(inspector);
  } else {
    webkit_web_inspector_show(inspector);
  }
  return json();
}

Reply get_all_webviews(const CommandCall&) {
  json out = json::array();
  for (const WindowState* w : registry().all()) out.push_back({{"label", w->label}, {"windowLabel", w->label}});
  return out;
}

constexpr Route kRoutes[] = {
    {"get_all_webviews", get_all_webviews},
    {"webview_position", about_target<position>},
    {"webview_size", about_target<size>},
    {"internal_toggle_devtools", about_target<toggle_devtools>},
};

}  // namespace

std::span<const Route> webview_routes() { return kRoutes; }

}  // namespace window_shell::core
