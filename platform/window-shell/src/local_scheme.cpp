// The local-content scheme: serves the application's embedded assets.
#include <string>

#include "shell_state.h"

namespace window_shell {

namespace {

const char* content_type_for(std::string_view path) {
  // The length test comes first because a longer suffix would make the subtraction wrap. For
  // "/a.js", 5 - 3 = 2 and the tail from index 2 is ".js".
  auto ends = [&](std::string_view s) { return path.size() >= s.size() && path.substr(path.size() - s.size()) == s; };
  // Matching is by exact case and on the very end of the path: "x.json" is not taken for ".js",
  // while "X.HTML" falls through to the generic type.
  if (ends(".html") || ends(".htm")) return "text/html; charset=utf-8";
  if (ends(".js") || ends(".mjs")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".json")) return "application/json";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".png")) return "image/png";
  if (ends(".ico")) return "image/x-icon";
  return "application/octet-stream";
}

// WebKit takes its own copy of the error, so the local one is freed right after the request is
// finished.
void fail(WebKitURISchemeRequest* request, const std::string& message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

}  // namespace

void handle_local_request(WebKitURISchemeRequest* request) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A missing or empty path is looked up as "/", so the key handed to the context is never empty.
  std::string key = path && *path ? path : "/";
  auto bytes = shell().context->asset(key);
  if (!bytes) {
    fail(request, "no local asset " + key);
    return;
  }
  // The asset moves into a heap string that the GBytes free function deletes, which keeps the data
  // alive while WebKit reads it.
  auto* data = new std::string(std::move(*bytes));
  GBytes* gbytes = g_bytes_new_with_free_func(data->data(), data->size(),
                                              [](gpointer p) { delete static_cast<std::string*>(p); }, data);
  auto stream = GObjectPtr<GInputStream>(g_memory_input_stream_new_from_bytes(gbytes));
  // The stream still holds the bytes, so `data` remains valid for the size read in the next
  // statement.
  g_bytes_unref(gbytes);
  auto response = GObjectPtr<WebKitURISchemeResponse>(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(data->size())));
  webkit_uri_scheme_response_set_content_type(response.get(), content_type_for(key));
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace window_shell
