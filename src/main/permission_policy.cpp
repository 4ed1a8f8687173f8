/*
 * Switches on media capture for a web view and answers its permission requests according to the
 * page's host. Installing the policy ties a heap copy of the allowed host to the signal
 * connection; the handler reads that copy on each request and leaves the decision to
 * permission_allowed, which needs no web view.
 */
#include "src/main/permission_policy.h"

#include <webkit2/webkit2.h>

#include "platform/url/url.h"

namespace vemso::shell {

namespace {

gboolean on_permission_request(WebKitWebView* webview, WebKitPermissionRequest* request, gpointer data) {
  const auto* allowed_host = static_cast<const std::optional<std::string>*>(data);
  const bool kind_allowed = WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request) ||
                            WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request);
  if (permission_allowed(webkit_web_view_get_uri(webview), *allowed_host, kind_allowed)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  // TRUE marks the request as handled, so WebKit's default handling does not run after it.
  return TRUE;
}

// GLib calls this when the signal connection's closure goes away, which frees the copy that
// install_permission_policy allocated.
void release_host(gpointer data, GClosure*) { delete static_cast<std::optional<std::string>*>(data); }

}  // namespace

bool permission_allowed(const char* page_uri, const std::optional<std::string>& allowed_host, bool media_or_location) {
  // Without an allowed host every request is denied, whatever the page.
  if (!page_uri || !allowed_host) return false;
  auto url = platform::url::Url::parse(page_uri);
  if (!url) return false;
  const auto host = url->host();
  return host && *host == *allowed_host && media_or_location;
}

void enable_media_capture(WebKitWebView* webview) {
  WebKitSettings* settings = webkit_web_view_get_settings(webview);
  if (!settings) return;
  webkit_settings_set_enable_webrtc(settings, TRUE);
  webkit_settings_set_enable_media_stream(settings, TRUE);
}

void install_permission_policy(WebKitWebView* webview, std::optional<std::string> allowed_host) {
  g_signal_connect_data(webview, "permission-request", G_CALLBACK(on_permission_request),
                        new std::optional<std::string>(std::move(allowed_host)), release_host, GConnectFlags{});
}

}  // namespace vemso::shell
