// "plugin:event|...": the page's listeners, kept per web view, and events sent by pages.
#include "core_support.h"

namespace window_shell::core {

namespace {

using nlohmann::json;

// A listener of the calling web view, as listen and unlisten name it: the event, then the id
// the global API script chose (never 0).
struct Listener {
  std::string event;
  uint64_t id = 0;
  WindowState* window = nullptr;
};

platform::Result<Listener> listener_of(const CommandCall& call, std::string_view id_key) {
  auto event = call.required_text("event");
  if (!event) return platform::err(event.error());
  auto id = call.optional_unsigned(id_key);
  if (!id) return platform::err(id.error());
  if (!*id || **id == 0) return platform::err(argument_error_text(call.name(), id_key, "expected a listener id"));
  auto w = calling_window(call);
  if (!w) return platform::err(w.error());
  return Listener{std::move(*event), **id, *w};
}

Reply listen(const CommandCall& call) {
  auto listener = listener_of(call, "handler");
  if (!listener) return platform::err(listener.error());
  listener->window->listeners[listener->event].insert(listener->id);
  return json(listener->id);
}

Reply unlisten(const CommandCall& call) {
  auto listener = listener_of(call, "eventId");
  if (!listener) return platform::err(listener.error());
  auto& listeners = listener->window->listeners;
  if (auto it = listeners.find(listener->event); it != listeners.end()) it->second.erase(listener->id);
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
