// One command call from a page: its name, arguments, caller and one-shot answer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/result.h"
#include "window_shell/window.h"

namespace window_shell {

class App;

// Settles the page's promise exactly once, from any thread. A resolver dropped without an
// answer rejects the promise with a text that names the command.
class Resolver {
 public:
  class Sink;  // the transport's end of the channel
  explicit Resolver(std::shared_ptr<Sink> sink);
  Resolver(Resolver&&) noexcept = default;
  Resolver& operator=(Resolver&&) noexcept;
  Resolver(const Resolver&) = delete;
  Resolver& operator=(const Resolver&) = delete;
  ~Resolver();

  void resolve(nlohmann::json value);
  void reject(std::string text);
  // Answers with the value or, for an error, its text.
  template <class T>
  void answer(platform::Result<T, std::string> result) {
    if (result.ok()) {
      resolve(nlohmann::json(std::move(result).value()));
    } else {
      reject(std::move(result).error());
    }
  }
  bool answered() const { return !sink_; }

 private:
  std::shared_ptr<Sink> sink_;
};

class Resolver::Sink {
 public:
  virtual ~Sink() = default;
  virtual const std::string& command() const = 0;
  virtual void settle(bool ok, std::string body) = 0;  // body: JSON text, or the error text
};

// The window shell's own texts.
std::string not_found_text(std::string_view command);
std::string argument_error_text(std::string_view command, std::string_view key, std::string_view problem);
std::string caller_error_text(std::string_view command);

class CommandCall {
 public:
  CommandCall(std::string name, std::optional<nlohmann::json> args, std::string webview_label,
              std::string window_label, CallerOrigin origin, Resolver resolver);
  CommandCall(CommandCall&&) noexcept = default;
  CommandCall& operator=(CommandCall&&) noexcept = default;

  const std::string& name() const { return name_; }
  // The JSON arguments; absent when the call carried a raw byte body.
  const std::optional<nlohmann::json>& args() const { return args_; }
  const std::string& webview_label() const { return webview_label_; }
  const std::string& window_label() const { return window_label_; }
  const CallerOrigin& origin() const { return origin_; }

  // The calling web view's window; the caller error text when it is gone.
  platform::Result<Window> window() const;
  App app() const;

  // Argument extraction: absent or null optional arguments are nothing; a missing required
  // key, a value of another type or a raw body is the argument error naming key and command.
  platform::Result<std::string> required_text(std::string_view key) const;
  platform::Result<std::optional<std::string>> optional_text(std::string_view key) const;
  platform::Result<std::optional<double>> optional_number(std::string_view key) const;
  platform::Result<std::optional<uint64_t>> optional_unsigned(std::string_view key) const;

  void resolve(nlohmann::json value) { resolver_.resolve(std::move(value)); }
  void reject(std::string text) { resolver_.reject(std::move(text)); }
  template <class T>
  void answer(platform::Result<T, std::string> result) {
    resolver_.answer(std::move(result));
  }
  Resolver& resolver() { return resolver_; }

 private:
  const nlohmann::json* lookup(std::string_view key) const;

  std::string name_;
  std::optional<nlohmann::json> args_;
  std::string webview_label_;
  std::string window_label_;
  CallerOrigin origin_;
  Resolver resolver_;
};

// The application's command handler: true when it took the call (and will answer it),
// false when it does not know the name (the window shell answers "not found").
using CommandHandler = std::function<bool(CommandCall&)>;

}  // namespace window_shell
