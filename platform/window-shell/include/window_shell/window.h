// Handles of labelled windows, each holding one web view. Handles are cheap to copy and
// usable from any thread: operations are performed on the main thread; getters wait for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/result.h"
#include "window_shell/context.h"

typedef struct _WebKitWebView WebKitWebView;  // NOLINT(modernize-use-using): the C type's name

namespace window_shell {

struct WebAddress {
  std::string href;  // a parsed, absolute address
};
struct LocalPage {
  std::string path;  // a page of the embedded assets, e.g. "index.html"
};
using FirstPage = std::variant<WebAddress, LocalPage>;

struct LogicalSize {
  double width = 0;
  double height = 0;
  bool operator==(const LogicalSize&) const = default;
};

struct WindowBuilder {
  std::string label;
  FirstPage first_page = LocalPage{"index.html"};
  std::string title;
  LogicalSize inner_size{800, 600};
  std::optional<LogicalSize> min_inner_size;
  std::optional<LogicalSize> max_inner_size;
  bool maximized = false;
  bool visible = true;
  bool focused = true;
  bool resizable = true;
  // GTK 3 has no per-window switch for these two; windows are always minimizable and are
  // maximizable while resizable.
  bool minimizable = true;
  bool maximizable = true;
  bool closable = true;
  bool decorations = true;
  bool fullscreen = false;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool transparent = false;
  bool visible_on_all_workspaces = false;
  // Injected at document start, main frame only, on every load, after the shell's own scripts.
  std::vector<std::string> init_scripts;
};

struct WindowEvent {
  enum class Kind { Focused, CloseRequested, Destroyed };
  Kind kind;
  bool focused = false;  // for Focused: gained (true) or lost (false)
};

class Window {
 public:
  Window(uint64_t id, std::string label) : id_(id), label_(std::move(label)) {}

  uint64_t id() const { return id_; }
  const std::string& label() const { return label_; }

  // Window operations: queued to the main thread; the error is the loop's end or a gone window.
  platform::Status show() const;
  platform::Status focus() const;
  platform::Status close() const;
  platform::Status maximize() const;
  platform::Status unmaximize() const;
  platform::Status set_fullscreen(bool on) const;
  platform::Status set_inner_size(LogicalSize size) const;
  platform::Status center() const;
  platform::Status set_decorations(bool on) const;
  platform::Status on_event(std::function<void(const WindowEvent&)> handler) const;

  // Web-view operations.
  platform::Result<std::string> url() const;  // waits for the main thread
  platform::Status navigate(const std::string& href) const;
  platform::Status clear_browsing_data() const;
  // Runs `fn` with the native web view on the main thread and waits for it.
  platform::Status with_webview(std::function<void(WebKitWebView*)> fn) const;

 private:
  uint64_t id_;
  std::string label_;
};

}  // namespace window_shell
