// The display's monitors as the window commands describe them: name, position, size,
// scaleFactor and workArea, in physical pixels. Main thread only.
#pragma once

#include <gdk/gdk.h>

#include <nlohmann/json.hpp>

namespace window_shell::core {

// The monitor's description; null for no monitor.
nlohmann::json monitor_json(GdkMonitor* monitor);
nlohmann::json all_monitors_json();
// The monitor whose physical area holds the point; none when no monitor does.
GdkMonitor* monitor_at_physical_point(double x, double y);

}  // namespace window_shell::core
