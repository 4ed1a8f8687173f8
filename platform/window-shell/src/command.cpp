/*
 * Reads typed arguments out of a call's JSON and sees to it that the call is answered once. The
 * resolver's sink pointer is the whole state of the answer: set while the call is open, empty once
 * it is settled or moved away. The argument getters begin with the same checks, raw body and then
 * lookup, and build their errors with one shared text function.
 */
#include "window_shell/command.h"

#include <limits>

namespace window_shell {

using platform::err;
using platform::Result;

std::string not_found_text(std::string_view command) {
  return "command " + std::string(command) + " not found";
}

std::string argument_error_text(std::string_view command, std::string_view key, std::string_view problem) {
  return "invalid argument `" + std::string(key) + "` of command " + std::string(command) + ": " +
         std::string(problem);
}

std::string caller_error_text(std::string_view command) {
  return "command " + std::string(command) + ": the calling window is not available";
}

Resolver::Resolver(std::shared_ptr<Sink> sink) : sink_(std::move(sink)) {}

// Rejects the call still held before taking over the other one. The moved-from resolver is left
// without a sink, so its destructor settles nothing. The self check keeps an assignment to itself
// from rejecting its own open call.
Resolver& Resolver::operator=(Resolver&& other) noexcept {
  if (this != &other) {
    if (sink_) sink_->settle(false, "command " + sink_->command() + " was replaced before it answered");
    sink_ = std::move(other.sink_);
  }
  return *this;
}

Resolver::~Resolver() {
  if (sink_) sink_->settle(false, "command " + sink_->command() + " ended without an answer");
}

void Resolver::resolve(nlohmann::json value) {
  // A second answer is dropped silently; the first one stands.
  if (!sink_) return;
  // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
  // default handler would throw here and leave the call unanswered.
  sink_->settle(true, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  sink_.reset();
}

void Resolver::reject(std::string text) {
  if (!sink_) return;
  sink_->settle(false, std::move(text));
  sink_.reset();
}

CommandCall::CommandCall(std::string name, std::optional<nlohmann::json> args, std::string webview_label,
                         std::string window_label, CallerOrigin origin, Resolver resolver)
    : name_(std::move(name)),
      args_(std::move(args)),
      webview_label_(std::move(webview_label)),
      window_label_(std::move(window_label)),
      origin_(std::move(origin)),
      resolver_(std::move(resolver)) {}

// Null stands for a raw body, arguments that are not an object, and a missing key alike, so the
// getters test for the raw body first to report it separately. The pointer refers into args_ and
// is good only while that stays unchanged.
const nlohmann::json* CommandCall::lookup(std::string_view key) const {
  if (!args_ || !args_->is_object()) return nullptr;
  auto it = args_->find(key);
  return it == args_->end() ? nullptr : &*it;
}

namespace {
constexpr std::string_view kRawBody = "the call carries a raw body, not JSON arguments";
}

// A key present with null is reported as "expected a string", not as missing.
Result<std::string> CommandCall::required_text(std::string_view key) const {
  if (!args_) return err(argument_error_text(name_, key, kRawBody));
  const auto* v = lookup(key);
  if (!v) return err(argument_error_text(name_, key, "missing required key"));
  if (!v->is_string()) return err(argument_error_text(name_, key, "expected a string"));
  return v->get<std::string>();
}

Result<std::optional<std::string>> CommandCall::optional_text(std::string_view key) const {
  if (!args_) return err(argument_error_text(name_, key, kRawBody));
  const auto* v = lookup(key);
  // Absent and null both give an empty optional, while "" is a present value.
  if (!v || v->is_null()) return std::optional<std::string>();
  if (!v->is_string()) return err(argument_error_text(name_, key, "expected a string"));
  return std::optional<std::string>(v->get<std::string>());
}

Result<std::optional<double>> CommandCall::optional_number(std::string_view key) const {
  if (!args_) return err(argument_error_text(name_, key, kRawBody));
  const auto* v = lookup(key);
  if (!v || v->is_null()) return std::optional<double>();
  // Integers pass too: 3 is returned as 3.0, but the string "3" is refused.
  if (!v->is_number()) return err(argument_error_text(name_, key, "expected a number"));
  return std::optional<double>(v->get<double>());
}

Result<std::optional<uint64_t>> CommandCall::optional_unsigned(std::string_view key) const {
  if (!args_) return err(argument_error_text(name_, key, kRawBody));
  const auto* v = lookup(key);
  if (!v || v->is_null()) return std::optional<uint64_t>();
  // JSON parsed from text stores 5 as unsigned, -5 as signed and 5.0 as floating point. The
  // unsigned test must come first because is_number_integer is also true for unsigned values; 5.0
  // falls through to the last error.
  if (v->is_number_unsigned()) return std::optional<uint64_t>(v->get<uint64_t>());
  if (v->is_number_integer()) {
    return err(argument_error_text(name_, key, "expected an unsigned integer, got a negative number"));
  }
  return err(argument_error_text(name_, key, "expected an unsigned integer"));
}

}  // namespace window_shell
