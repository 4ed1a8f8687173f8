/*
 * Builds the application once and runs the GTK main loop around one process-wide state object.
 * build() prepares GTK on the calling thread and moves the builder's parts into that state; run()
 * queues the setup hook, enters the loop and returns the stored exit code. App holds no data, so
 * every instance sees the same state, and its window calls go through run_on_main to reach the
 * registry. Managed objects sit apart, under their own mutex.
 */
#include "window_shell/app.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "main_loop_state.h"
#include "registry.h"
#include "shell_state.h"
#include "window_create.h"
#include "window_shell/global_api.h"
#include "window_shell/main_thread.h"

namespace window_shell {

ShellState& shell() {
  static ShellState s;
  return s;
}

namespace {

std::mutex g_state_mutex;
std::unordered_map<std::type_index, std::shared_ptr<void>>& managed() {
  static std::unordered_map<std::type_index, std::shared_ptr<void>> m;
  return m;
}

std::string with_key(std::string_view script, const std::string& key) {
  std::string out(script);
  // Stepping past the inserted key keeps it from being searched again, so the loop ends even if a
  // key were to contain the placeholder.
  for (size_t at = 0; (at = out.find(kInvokeKeyPlaceholder, at)) != std::string::npos; at += key.size()) {
    out.replace(at, kInvokeKeyPlaceholder.size(), key);
  }
  return out;
}

void set_default_icon(const ShellContext& context) {
  auto icon = context.default_window_icon();
  // The pixbuf is told the dimensions and trusts them, so the byte count must agree: a 2 by 2 icon
  // needs exactly 16 bytes. On a mismatch no default icon is set.
  if (!icon || icon->rgba.size() != static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height) * 4) return;
  GBytes* bytes = g_bytes_new(icon->rgba.data(), icon->rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon->width, icon->height, icon->width * 4);
  g_bytes_unref(bytes);
  gtk_window_set_default_icon(pixbuf);
  g_object_unref(pixbuf);
}

// Runs once from the main loop, whose C frames an exception must not unwind through, so anything
// thrown becomes an error status. An error of either sort ends the process.
gboolean run_setup(gpointer) {
  ShellState& s = shell();
  App app;
  platform::Status status;
  try {
    status = s.setup ? s.setup(app) : platform::Status();
  } catch (const std::exception& e) {
    status = platform::err(std::string(e.what()));
  } catch (...) {
    status = platform::err(std::string("the setup hook failed"));
  }
  if (!status) {
    std::cerr << "Failed to setup app: " << status.error() << std::endl;
    std::abort();
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

namespace detail {
// Gives a null pointer for a type that was never registered.
std::shared_ptr<void> find_state(std::type_index type) {
  std::lock_guard lock(g_state_mutex);
  auto it = managed().find(type);
  return it == managed().end() ? nullptr : it->second;
}
void put_state(std::type_index type, std::shared_ptr<void> value) {
  std::lock_guard lock(g_state_mutex);
  managed().insert_or_assign(type, std::move(value));
}
}  // namespace detail

// Stores the code before quitting because run() reads it once gtk_main returns. The level check
// skips the quit when no loop is running.
void quit_loop(int code) {
  shell().exit_code = code;
  if (gtk_main_level() > 0) gtk_main_quit();
}

const ShellContext& App::context() const { return *shell().context; }

platform::Result<Window> App::create_window(WindowBuilder builder) const {
  // The result is nested: the outer error means the loop has ended, the inner one is the
  // creation's own outcome and is passed on unchanged.
  auto result = run_on_main([b = std::move(builder)]() mutable { return create_window_now(std::move(b)); });
  if (!result) return platform::err(result.error());
  return std::move(result).value();
}

std::optional<Window> App::find_window(const std::string& label) const {
  // The label can be captured by reference because run_on_main waits until the job has run or been
  // dropped. An ended loop looks the same to the caller as an unknown label.
  auto result = run_on_main([&label]() -> std::optional<Window> {
    if (auto* w = registry().by_label(label)) return Window(w->id, w->label);
    return std::nullopt;
  });
  return result ? *result : std::nullopt;
}

std::vector<Window> App::windows() const {
  auto result = run_on_main([] {
    std::vector<Window> out;
    for (auto* w : registry().all()) out.emplace_back(w->id, w->label);
    return out;
  });
  return result ? std::move(result).value() : std::vector<Window>{};
}

void App::request_exit(int code) const {
  post_to_main([code] { quit_loop(code); });
}

AppBuilder::AppBuilder(std::unique_ptr<const ShellContext> context) : context_(std::move(context)) {}

AppBuilder& AppBuilder::command_handler(CommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

// The members are moved out only after GTK has started, so a failed start leaves the builder
// intact. The key must exist before the scripts are copied with it filled in.
platform::Result<BuiltApp> AppBuilder::build() {
  ShellState& s = shell();
  if (s.built) return platform::err(std::string("the application was already built"));
  if (!context_) return platform::err(std::string("no application context"));
  GErrorSlot error;
  if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, error.out())) {
    return platform::err("GTK could not be initialised: " +
                         (error.failed() ? error.message() : std::string("cannot open the display")));
  }
  mark_main_thread();
  s.context = std::move(context_);
  s.handler = std::move(handler_);
  s.setup = std::move(setup_);
  s.invoke_key = make_invoke_key();
  for (std::string_view script : s.context->global_api_scripts()) s.global_scripts.push_back(with_key(script, s.invoke_key));
  s.web_context = make_web_context(s.context->identifier());
  g_set_prgname(std::string(s.context->product_name()).c_str());
  set_default_icon(*s.context);
  s.built = true;
  return BuiltApp();
}

int BuiltApp::run() {
  // Queued before gtk_main so that the hook runs inside the loop, where an exit it requests can
  // take effect.
  g_idle_add_full(G_PRIORITY_HIGH, run_setup, nullptr, nullptr);
  gtk_main();
  mark_loop_ended();
  return shell().exit_code;
}

}  // namespace window_shell
