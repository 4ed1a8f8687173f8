// The window shell's own "plugin:" commands.
#include "registry.h"
#include "shell_state.h"
#include "window_shell/app.h"

namespace window_shell {

// Defined in events.cpp and declared again here, so both signatures must change together. A null
// label addresses every window.
void emit_to_label(const std::string* label, const std::string& event, const nlohmann::json& payload);

namespace {

// Null when the calling window has been removed from the registry since the call was made.
WindowState* caller_state(const CommandCall& call) { return registry().by_label(call.window_label()); }

// The page chooses the handler number; it is stored as the listener id and returned as the event
// id that event_unlisten later expects. Registering the same number twice for an event keeps one
// entry, because the ids form a set.
void event_listen(CommandCall& call) {
  auto event = call.required_text("event");
  if (!event) return call.reject(event.error());
  auto handler = call.optional_unsigned("handler");
  if (!handler) return call.reject(handler.error());
  // optional_unsigned separates a bad value, rejected above, from an absent one, which is an error
  // only here.
  if (!*handler) return call.reject(argument_error_text(call.name(), "handler", "missing required key"));
  auto* w = caller_state(call);
  if (!w) return call.reject(caller_error_text(call.name()));
  w->listeners[*event].insert(**handler);
  call.resolve(**handler);
}

// Removing an unknown id, or naming no id, still resolves with null, so a page may unlisten twice.
// The event's entry stays in the map even when its set becomes empty.
void event_unlisten(CommandCall& call) {
  auto event = call.required_text("event");
  if (!event) return call.reject(event.error());
  auto id = call.optional_unsigned("eventId");
  if (!id) return call.reject(id.error());
  if (auto* w = caller_state(call); w && *id) {
    if (auto it = w->listeners.find(*event); it != w->listeners.end()) it->second.erase(**id);
  }
  call.resolve(nullptr);
}

void event_emit(CommandCall& call, bool targeted) {
  std::optional<std::string> target;
  if (targeted) {
    auto t = call.required_text("target");
    if (!t) return call.reject(t.error());
    target = std::move(*t);
  }
  auto event = call.required_text("event");
  if (!event) return call.reject(event.error());
  const auto& args = *call.args();
  auto it = args.find("payload");
  // An absent payload is delivered as JSON null. Without a target the event reaches all windows,
  // the sender included.
  emit_to_label(target ? &*target : nullptr, *event, it == args.end() ? nlohmann::json(nullptr) : *it);
  call.resolve(nullptr);
}

template <class F>
void window_query(CommandCall& call, F get) {
  // A given label must name an open window; there is no fallback to the caller, which is used only
  // when the label is absent.
  auto label = call.optional_text("label");
  if (!label) return call.reject(label.error());
  WindowState* w = *label ? registry().by_label(**label) : caller_state(call);
  if (!w) return call.reject(*label ? "window `" + **label + "` is not open" : caller_error_text(call.name()));
  call.resolve(get(*w));
}

}  // namespace

// Names are matched whole, and the final reject answers whatever matched none of them.
void handle_core_command(CommandCall& call) {
  const std::string& name = call.name();
  if (name == "plugin:event|listen") return event_listen(call);
  if (name == "plugin:event|unlisten") return event_unlisten(call);
  if (name == "plugin:event|emit") return event_emit(call, false);
  if (name == "plugin:event|emit_to") return event_emit(call, true);
  if (name == "plugin:window|title") {
    return window_query(call, [](WindowState& w) { return std::string(gtk_window_get_title(w.window)); });
  }
  if (name == "plugin:window|is_maximized") {
    return window_query(call, [](WindowState& w) { return w.maximized; });
  }
  call.reject(not_found_text(name));
}

}  // namespace window_shell
