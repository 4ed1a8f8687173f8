#include "core_support.h"

namespace window_shell::core {

namespace {

// The value under `key`, null included; the shell's own argument error when the key is absent
// or the call carries a raw body.
platform::Result<const nlohmann::json*> present_value(const CommandCall& call, std::string_view key) {
  if (const auto& args = call.args(); args && args->is_object()) {
    if (const auto it = args->find(key); it != args->end()) return &*it;
  }
  return platform::err(call.required_text(key).error());
}

}  // namespace

platform::Result<double> required_number(const CommandCall& call, std::string_view key) {
  auto value = present_value(call, key);
  if (!value) return platform::err(value.error());
  if (!(*value)->is_number()) return platform::err(argument_error_text(call.name(), key, "expected a number"));
  return (*value)->get<double>();
}

platform::Result<std::vector<std::string>> required_text_list(const CommandCall& call, std::string_view key) {
  auto value = present_value(call, key);
  if (!value) return platform::err(value.error());
  const nlohmann::json& list = **value;
  std::vector<std::string> out;
  if (list.is_array()) {
    for (const auto& item : list) {
      if (!item.is_string()) break;
      out.push_back(item.get<std::string>());
    }
  }
  if (!list.is_array() || out.size() != list.size()) {
    return platform::err(argument_error_text(call.name(), key, "expected an array of strings"));
  }
  return out;
}

platform::Result<WindowState*> calling_window(const CommandCall& call) {
  if (auto* w = registry().by_label(call.window_label())) return w;
  return platform::err(caller_error_text(call.name()));
}

platform::Result<WindowState*> target_window(const CommandCall& call) {
  auto label = call.optional_text("label");
  if (!label) return platform::err(label.error());
  if (!*label) return calling_window(call);
  if (auto* w = registry().by_label(**label)) return w;
  return platform::err("window `" + **label + "` is not open");
}

nlohmann::json position_json(int x, int y) {
  nlohmann::json out = nlohmann::json::object();
  out["x"] = x;
  out["y"] = y;
  return out;
}

nlohmann::json size_json(int width, int height) {
  nlohmann::json out = nlohmann::json::object();
  out["width"] = width;
  out["height"] = height;
  return out;
}

int scale_of(const WindowState& w) { return gtk_widget_get_scale_factor(GTK_WIDGET(w.window)); }

}  // namespace window_shell::core
