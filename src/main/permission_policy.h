// Media capture and the permission policy of the main web view.
#pragma once

#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;  // NOLINT(modernize-use-using)

namespace vemso::shell {

// Switches on WebRTC and media streams in the web view's settings.
void enable_media_capture(WebKitWebView* webview);

// Decides every permission request of the web view: geolocation and user media are allowed
// while the top-level page is on `allowed_host`; everything else is denied.
void install_permission_policy(WebKitWebView* webview, std::optional<std::string> allowed_host);

// The decision rule, given the top-level page's address.
bool permission_allowed(const char* page_uri, const std::optional<std::string>& allowed_host, bool media_or_location);

}  // namespace vemso::shell
