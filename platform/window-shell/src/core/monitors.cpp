#include "monitors.h"

#include "core_support.h"

namespace window_shell::core {

namespace {

using nlohmann::json;

GdkRectangle physical(GdkRectangle r, int scale) { return {r.x * scale, r.y * scale, r.width * scale, r.height * scale}; }

GdkRectangle physical_geometry(GdkMonitor* monitor) {
  GdkRectangle r;
  gdk_monitor_get_geometry(monitor, &r);
  return physical(r, gdk_monitor_get_scale_factor(monitor));
}

}  // namespace

json monitor_json(GdkMonitor* monitor) {
  if (!monitor) return json();
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const GdkRectangle area = physical_geometry(monitor);
  GdkRectangle work;
  gdk_monitor_get_workarea(monitor, &work);
  work = physical(work, scale);
  const char* model = gdk_monitor_get_model(monitor);
  json out = json::object();
  out["name"] = model ? json(model) : json();
  out["position"] = position_json(area.x, area.y);
  out["size"] = size_json(area.width, area.height);
  out["scaleFactor"] = static_cast<double>(scale);
  out["workArea"] = {{"position", position_json(work.x, work.y)}, {"size", size_json(work.width, work.height)}};
  return out;
}

json all_monitors_json() {
  GdkDisplay* display = gdk_display_get_default();
  json out = json::array();
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    out.push_back(monitor_json(gdk_display_get_monitor(display, i)));
  }
  return out;
}

GdkMonitor* monitor_at_physical_point(double x, double y) {
  GdkDisplay* display = gdk_display_get_default();
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    const GdkRectangle r = physical_geometry(monitor);
    if (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height) return monitor;
  }
  return nullptr;
}

}  // namespace window_shell::core
