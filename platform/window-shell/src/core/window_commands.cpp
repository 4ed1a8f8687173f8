// "plugin:window|...": queries about a window (the `label` argument's, else the caller's) and the
// one toggle the default set grants. Positions and sizes are physical pixels: GDK's application
// pixels times the scale factor, so at scale 2 an odd physical value comes out one pixel off.
// The window manager's frame counts for the outer ones.
#include "core_support.h"
#include "monitors.h"

namespace window_shell::core {

namespace {

using nlohmann::json;

// Null until GTK has realised the window, so gdk_state, client_rect, frame_rect and
// current_monitor each handle that case.
GdkWindow* gdk_of(const WindowState& w) { return gtk_widget_get_window(GTK_WIDGET(w.window)); }

// An unrealised window yields no flags at all, so is_minimized and is_always_on_top answer false
// for it instead of failing.
GdkWindowState gdk_state(const WindowState& w) {
  GdkWindow* g = gdk_of(w);
  return g ? gdk_window_get_state(g) : static_cast<GdkWindowState>(0);
}

// The client area in root coordinates, application pixels; before the window is realised, what
// GTK will ask for.
GdkRectangle client_rect(const WindowState& w) {
  GdkRectangle r{};
  if (GdkWindow* g = gdk_of(w)) {
    // The origin is asked in root coordinates because a GdkWindow's own position is relative to
    // its parent.
    gdk_window_get_origin(g, &r.x, &r.y);
    r.width = gdk_window_get_width(g);
    r.height = gdk_window_get_height(g);
  } else {
    gtk_window_get_position(w.window, &r.x, &r.y);
    gtk_window_get_size(w.window, &r.width, &r.height);
  }
  return r;
}

// The window with the window manager's frame.
GdkRectangle frame_rect(const WindowState& w) {
  GdkRectangle r = client_rect(w);
  // The call overwrites all four fields of the client rectangle. Before realisation there is no
  // frame to measure, so the client rectangle stands and the inner and outer answers agree.
  if (GdkWindow* g = gdk_of(w)) gdk_window_get_frame_extents(g, &r);
  return r;
}

// Scaling comes last, on whole application pixels: x = 101 at scale 2 gives 202, and 203 can't be
// produced.
json position_of(const GdkRectangle& r, int scale) { return position_json(r.x * scale, r.y * scale); }
// Same scaling as position_of: a client area of 800 by 600 at scale 2 is reported as 1600 by 1200.
json size_of(const GdkRectangle& r, int scale) { return size_json(r.width * scale, r.height * scale); }

json inner_position(WindowState& w) { return position_of(client_rect(w), scale_of(w)); }
json outer_position(WindowState& w) { return position_of(frame_rect(w), scale_of(w)); }
json inner_size(WindowState& w) { return size_of(client_rect(w), scale_of(w)); }
json outer_size(WindowState& w) { return size_of(frame_rect(w), scale_of(w)); }

// The cast makes the reply a JSON floating-point number, although the scale is applied as an
// integer elsewhere here.
json scale_factor(WindowState& w) { return static_cast<double>(scale_of(w)); }
json title(WindowState& w) {
  // GTK returns null for a window that has no title, and a std::string must not be built from
  // null.
  const char* t = gtk_window_get_title(w.window);
  return std::string(t ? t : "");
}
// This and is_maximized answer from the tracked WindowState fields, so they change only once those
// fields are updated, not when a change is requested.
json is_fullscreen(WindowState& w) { return w.fullscreen; }
json is_maximized(WindowState& w) { return w.maximized; }
// WindowState has no field for minimized or always-on-top, so both are read from GDK's state flags
// at the time of the call.
json is_minimized(WindowState& w) { return (gdk_state(w) & GDK_WINDOW_STATE_ICONIFIED) != 0; }
json is_always_on_top(WindowState& w) { return (gdk_state(w) & GDK_WINDOW_STATE_ABOVE) != 0; }
// Asks GTK directly and does not use the `focused` field of WindowState.
json is_focused(WindowState& w) { return static_cast<bool>(gtk_window_is_active(w.window)); }
json is_decorated(WindowState& w) { return static_cast<bool>(gtk_window_get_decorated(w.window)); }
json is_resizable(WindowState& w) { return static_cast<bool>(gtk_window_get_resizable(w.window)); }
// GTK lets the window manager maximize exactly the windows it may resize.
json is_maximizable(WindowState& w) { return is_resizable(w); }
// GTK has no per-window switch: the window manager may minimize every normal window.
json is_minimizable(WindowState&) { return true; }
json is_closable(WindowState& w) { return static_cast<bool>(gtk_window_get_deletable(w.window)); }
// Reports whether the widget is shown, not whether the user can see it: a window covered by others
// still counts as visible.
json is_visible(WindowState& w) { return static_cast<bool>(gtk_widget_is_visible(GTK_WIDGET(w.window))); }
// Reads the window's own sensitive flag, GTK's counterpart of enabled.
json is_enabled(WindowState& w) { return static_cast<bool>(gtk_widget_get_sensitive(GTK_WIDGET(w.window))); }

// Replies null before the window is realised, since GDK can only place a GdkWindow on a monitor.
json current_monitor(WindowState& w) {
  GdkWindow* g = gdk_of(w);
  return g ? monitor_json(gdk_display_get_monitor_at_window(gdk_window_get_display(g), g)) : json();
}

// The pointer is read in root coordinates and scaled by the target window's factor, so (300, 200)
// at scale 2 becomes (600, 400). A seat without a pointer gives (0, 0).
json cursor_position(WindowState& w) {
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(w.window))));
  int x = 0, y = 0;
  if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
  return position_json(x * scale_of(w), y * scale_of(w));
}

// A window that may not be resized is left as it is, and the call still succeeds with null.
json toggle_maximize(WindowState& w) {
  if (gtk_window_get_resizable(w.window)) {
    // The direction comes from the last state the window reported. The requests below don't touch
    // the field; it follows when the window-state event arrives.
    if (w.maximized) {
      gtk_window_unmaximize(w.window);
    } else {
      gtk_window_maximize(w.window);
    }
  }
  return json();
}


// Labels come in the registry's id order, which is the order in which the windows were added.
Reply get_all_windows(const CommandCall&) {
  json labels = json::array();
  for (const WindowState* w : registry().all()) labels.push_back(w->label);
  return labels;
}

// GDK returns null when no monitor is configured as primary, so monitor_json can be handed null
// here.
Reply primary_monitor(const CommandCall&) { return monitor_json(gdk_display_get_primary_monitor(gdk_display_get_default())); }
Reply available_monitors(const CommandCall&) { return all_monitors_json(); }

// The point is in physical pixels, like the positions the other queries return. x is checked
// first, so a call lacking both coordinates gets the error about x.
Reply monitor_from_point(const CommandCall& call) {
  auto x = required_number(call, "x");
  if (!x) return platform::err(x.error());
  auto y = required_number(call, "y");
  if (!y) return platform::err(y.error());
  return monitor_json(monitor_at_physical_point(*x, *y));
}

// "light" or "dark" as the GTK settings prefer; nothing when no theme is set.
Reply theme(const CommandCall&) {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return json();
  gboolean prefer_dark = FALSE;
  gchar* name = nullptr;
  // g_object_get hands over a copy of the theme name, which has to be freed here; the trailing
  // null ends the property list.
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &name, nullptr);
  const std::string theme_name = name ? name : "";
  g_free(name);
  // The explicit preference wins over the name, so it gives "dark" even when no theme name is set.
  if (prefer_dark) return json("dark");
  if (theme_name.empty()) return json();
  std::string lower;
  // ASCII lowering doesn't depend on the locale, so the suffix test gives the same result under
  // every language setting.
  for (char c : theme_name) lower.push_back(static_cast<char>(g_ascii_tolower(c)));
  // "Adwaita-Dark" is lowered to "adwaita-dark" and counts as dark; a name with "dark" elsewhere,
  // such as "Darkish", counts as light.
  return json(lower.ends_with("-dark") || lower.ends_with(":dark") ? "dark" : "light");
}

// Rejects every call with a plain reason, so a page gets a clear error instead of an unknown
// command; scene_identifier does the same.
Reply activity_name(const CommandCall&) {
  return platform::err(std::string("window activity names are not available on this platform"));
}
Reply scene_identifier(const CommandCall&) {
  return platform::err(std::string("window scene identifiers are not available on this platform"));
}

// Handlers that take a WindowState go through about_target; those that take the CommandCall itself
// are listed directly and concern no single window. A new query needs an entry here to be
// reachable through window_routes.
constexpr Route kRoutes[] = {
    {"get_all_windows", get_all_windows},
    {"scale_factor", about_target<scale_factor>},
    {"inner_position", about_target<inner_position>},
    {"outer_position", about_target<outer_position>},
    {"inner_size", about_target<inner_size>},
    {"outer_size", about_target<outer_size>},
    {"is_fullscreen", about_target<is_fullscreen>},
    {"is_minimized", about_target<is_minimized>},
    {"is_maximized", about_target<is_maximized>},
    {"is_focused", about_target<is_focused>},
    {"is_decorated", about_target<is_decorated>},
    {"is_resizable", about_target<is_resizable>},
    {"is_maximizable", about_target<is_maximizable>},
    {"is_minimizable", about_target<is_minimizable>},
    {"is_closable", about_target<is_closable>},
    {"is_visible", about_target<is_visible>},
    {"is_enabled", about_target<is_enabled>},
    {"title", about_target<title>},
    {"current_monitor", about_target<current_monitor>},
    {"primary_monitor", primary_monitor},
    {"monitor_from_point", monitor_from_point},
    {"available_monitors", available_monitors},
    {"cursor_position", about_target<cursor_position>},
    {"theme", theme},
    {"is_always_on_top", about_target<is_always_on_top>},
    {"activity_name", activity_name},
    {"scene_identifier", scene_identifier},
    {"internal_toggle_maximize", about_target<toggle_maximize>},
};

}  // namespace

// The span points into a constant array with static storage, so it stays valid for the whole run.
std::span<const Route> window_routes() { return kRoutes; }

}  // namespace window_shell::core
