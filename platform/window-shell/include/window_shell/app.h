// The application: built once from a builder, runs the GTK main loop on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/result.h"
#include "window_shell/command.h"
#include "window_shell/context.h"
#include "window_shell/window.h"

namespace window_shell {

namespace detail {
std::shared_ptr<void> find_state(std::type_index type);
void put_state(std::type_index type, std::shared_ptr<void> value);
}  // namespace detail

// The application handle. Copyable; valid for the life of the process.
class App {
 public:
  const ShellContext& context() const;

  // Creates a window; from any thread (the work runs on the main thread).
  platform::Result<Window> create_window(WindowBuilder builder) const;
  std::optional<Window> find_window(const std::string& label) const;
  std::vector<Window> windows() const;

  // Sends a named event with a JSON payload to the listeners of every web view.
  platform::Status emit(const std::string& event, const nlohmann::json& payload) const;

  // Ends the event loop; the process then exits with `code`.
  void request_exit(int code) const;

  // Type-keyed managed state, registered once and shared for the life of the process.
  template <class T>
  void manage(std::shared_ptr<T> value) const {
    detail::put_state(typeid(T), std::move(value));
  }
  template <class T>
  std::shared_ptr<T> state() const {
    return std::static_pointer_cast<T>(detail::find_state(typeid(T)));
  }
};

using SetupHook = std::function<platform::Status(App&)>;

class BuiltApp {
 public:
  // Runs the event loop until the last window closes or an exit is requested.
  int run();
};

class AppBuilder {
 public:
  explicit AppBuilder(std::unique_ptr<const ShellContext> context);
  AppBuilder& command_handler(CommandHandler handler);
  AppBuilder& setup(SetupHook hook);
  // Initialises GTK and WebKit on the calling thread, which becomes the main thread.
  platform::Result<BuiltApp> build();

 private:
  std::unique_ptr<const ShellContext> context_;
  CommandHandler handler_;
  SetupHook setup_;
};

}  // namespace window_shell
