// "plugin:event|...": the page's listeners, kept per web view, and events sent by pages.
#include "core_support.h"

namespace window_shell::core {

namespace {

using nlohmann::json;

// The listener id the global API script chose; 0 is never one.
platform::Result<uint64_t> listener_id(const CommandCall& call, std::string_view key) {
  auto id = call.optional_unsigned(key);
  if (!id) return platform::err(id.error());
  if (!*id || **id == 0) return platform::err(argument_error_text(call.name(), key, "expected a listener id"));
  return **id;
}

Reply listen(const CommandCall& call) {
  auto event = call.required_text("event");
  if (!event) return platform::err(event.error());
  auto id = listener_id(call, "handler");
  if (!id) return platform::err(id.error());
  auto w = calling_window(call);
  if (!w) return platform::err(w.error());
  (*w)->listeners[*event].insert(*id);
  return json(*id);
}

Reply unlisten(const CommandCall& call) {
  auto event = call.required_text("event");
  if (!event) return platform::err(event.error());
  auto id = listener_id(call, "eventId");
  if (!id) return platform::err(id.error());
  auto w = calling_window(call);
  if (!w) return platform::err(w.error());
  if (auto it = (*w)->listeners.find(*event); it != (*w)->listeners.end()) it->second.erase(*id);
  return json();
}

json payload_of(const CommandCall& call) {
  // Only reached after a required key was read, so the arguments are an object.
  const auto it = call.args()->find("payload");
  return it == call.args()->end() ? json() : *it;
}

Reply emit(const CommandCall& call) {
  auto event = call.required_text("event");
  if (!event) return platform::err(event.error());
  emit_to_label(nullptr, *event, payload_of(call));
  return json();
}

Reply emit_to(const CommandCall& call) {
  auto target = call.required_text("target");
  if (!target) return platform::err(target.error());
  auto event = call.required_text("event");
  if (!event) return platform::err(event.error());
  emit_to_label(&*target, *event, payload_of(call));
  return json();
}

constexpr Route kRoutes[] = {
    {"listen", listen},
    {"unlisten", unlisten},
    {"emit", emit},
    {"emit_to", emit_to},
};

}  // namespace

std::span<const Route> event_routes() { return kRoutes; }

}  // namespace window_shell::core
