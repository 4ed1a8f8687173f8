// What an application gives the window shell at start: who it is, its local assets,
// its default window icon, its global API scripts and its access check.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace window_shell {

// The origin of the page (frame) that made a command call.
struct CallerOrigin {
  enum class Kind { Local, Remote };
  Kind kind = Kind::Remote;
  std::string address;  // the serialised origin the engine stated, e.g. "https://host:8443"

  static CallerOrigin local(std::string address) { return {Kind::Local, std::move(address)}; }
  static CallerOrigin remote(std::string address) { return {Kind::Remote, std::move(address)}; }
};

struct WindowIcon {
  int width = 0;
  int height = 0;
  std::span<const uint8_t> rgba;  // width * height * 4 bytes, rows from the top
};

class ShellContext {
 public:
  virtual ~ShellContext() = default;

  virtual std::string_view product_name() const = 0;
  virtual std::string_view version() const = 0;
  virtual std::string_view identifier() const = 0;
  virtual std::optional<WindowIcon> default_window_icon() const = 0;

  // The decompressed bytes of a local asset, by its key ("/index.html"); nothing when absent.
  virtual std::optional<std::string> asset(std::string_view key) const = 0;

  // The scripts injected at document start ahead of every initialisation script.
  // Each may hold the window shell's invoke-key placeholder (see global_api.h).
  virtual std::vector<std::string_view> global_api_scripts() const = 0;

  // The access check of every command call, before any handler sees it; the error is the
  // refusal text the page's promise is rejected with.
  virtual platform::Status check_command_access(std::string_view key, std::string_view window_label,
                                                std::string_view webview_label,
                                                const CallerOrigin& origin) const = 0;
};

}  // namespace window_shell
