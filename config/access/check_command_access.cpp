#include <optional>

#include "config/access/access_list.h"
#include "platform/url/url.h"

namespace vemso::config {
namespace {

// The caller's side of an entry test. A remote origin's address is parsed at most once,
// and only when a remote entry is tried.
class Caller {
 public:
  Caller(std::string_view window_label, std::string_view webview_label,
         const window_shell::CallerOrigin& origin)
      : window_label_(window_label), webview_label_(webview_label), origin_(origin) {}

  bool admitted_by(const AccessEntry& entry) {
    return origin_matches(entry.context) && label_matches(entry);
  }

 private:
  bool origin_matches(const std::variant<AccessEntry::Local, AccessEntry::Remote>& context) {
    const bool local = origin_.kind == window_shell::CallerOrigin::Kind::Local;
    if (std::holds_alternative<AccessEntry::Local>(context)) return local;
    if (local) return false;
    if (!parsed_) {
      auto url = platform::url::Url::parse(origin_.address);
      parsed_.emplace(url.ok() ? std::optional(std::move(url).value()) : std::nullopt);
    }
    return parsed_->has_value() && std::get<AccessEntry::Remote>(context).pattern->test(**parsed_);
  }

  bool label_matches(const AccessEntry& entry) const {
    for (const auto& pattern : entry.webview_patterns) {
      if (pattern.matches(webview_label_)) return true;
    }
    for (const auto& pattern : entry.window_patterns) {
      if (pattern.matches(window_label_)) return true;
    }
    return false;
  }

  std::string_view window_label_;
  std::string_view webview_label_;
  const window_shell::CallerOrigin& origin_;
  // Outer: parsed yet; inner: the address is a URL.
  std::optional<std::optional<platform::url::Url>> parsed_;
};

platform::Err<std::string> refusal(std::string_view key) {
  return platform::err("Command " + std::string(key) + " not allowed by ACL");
}

}  // namespace

platform::Result<std::vector<const AccessEntry*>> check_command_access(
    const AccessList& list, std::string_view key, std::string_view window_label,
    std::string_view webview_label, const window_shell::CallerOrigin& origin) {
  Caller caller(window_label, webview_label, origin);
  if (const auto denied = list.denied_commands.find(key); denied != list.denied_commands.end()) {
    for (const AccessEntry& entry : denied->second) {
      if (caller.admitted_by(entry)) return refusal(key);
    }
  }
  const auto allowed = list.allowed_commands.find(key);
  if (allowed == list.allowed_commands.end()) return refusal(key);
  std::vector<const AccessEntry*> kept;
  for (const AccessEntry& entry : allowed->second) {
    if (caller.admitted_by(entry)) kept.push_back(&entry);
  }
  if (kept.empty()) return refusal(key);
  return kept;
}

}  // namespace vemso::config
