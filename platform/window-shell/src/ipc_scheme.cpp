// The command channel: a page's call arrives as a POST on the shell's own scheme; the reply
// settles the page's promise.
#include <libsoup/soup.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "registry.h"
#include "shell_state.h"
#include "window_shell/global_api.h"
#include "window_shell/main_thread.h"

namespace window_shell {

namespace {

// 64 << 20 is 67,108,864 bytes. read_body compares after each append, so the buffer can pass the
// limit by at most one 64 KiB read before the request is refused.
constexpr gsize kMaxBody = 64u << 20;  // far above the largest chunk a page sends

// Finishes the scheme request; main thread.
void finish(WebKitURISchemeRequest* request, guint status, const std::string& body, const std::string& origin,
            bool json) {
  // The body is copied to the heap because WebKit reads the stream after this function has
  // returned; the GBytes free function deletes the copy once the last reference is gone.
  auto* data = new std::string(body);
  GBytes* bytes = g_bytes_new_with_free_func(data->data(), data->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, data);
  auto stream = GObjectPtr<GInputStream>(g_memory_input_stream_new_from_bytes(bytes));
  const auto length = static_cast<gint64>(g_bytes_get_size(bytes));
  // The stream holds its own reference to the bytes, so only the local one is dropped here.
  g_bytes_unref(bytes);
  auto response = GObjectPtr<WebKitURISchemeResponse>(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(),
                                              json ? "application/json" : "text/plain; charset=utf-8");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Echoing the caller's origin lets a page on another scheme read the reply, errors included.
  // Without a known origin no such header is sent.
  if (!origin.empty()) soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Carries one call's answer back to its request. It holds a reference to the request because a
// handler may answer long after the scheme callback has returned.
class IpcReply final : public Resolver::Sink {
 public:
  IpcReply(WebKitURISchemeRequest* request, std::string command, std::string origin)
      : request_(GObjectPtr<WebKitURISchemeRequest>::ref(request)),
        command_(std::move(command)),
        origin_(std::move(origin)) {}

  const std::string& command() const override { return command_; }

  // A success goes out as status 200 with JSON, a failure as 400 with plain text, so the page can
  // tell a result from an error message.
  void settle(bool ok, std::string body) override {
    // From any thread; a reply after the loop has ended has nobody left to read it.
    post_to_main([request = request_, origin = origin_, ok, body = std::move(body)] {
      finish(request.get(), ok ? 200 : 400, body, origin, ok);
    });
  }

 private:
  GObjectPtr<WebKitURISchemeRequest> request_;
  std::string command_;
  std::string origin_;
};

// Differences are gathered over the whole length and judged at the end, so the time taken doesn't
// show where the first mismatch is. Comparing "ab" with "ac" leaves 1 in diff, which means
// unequal.
bool same_key(std::string_view given, std::string_view key) {
  if (given.size() != key.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < key.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ key[i]);
  return diff == 0;
}

// Reads the request body; nothing when it is missing; an error when it is too large or unreadable.
platform::Result<std::string> read_body(WebKitURISchemeRequest* request) {
  auto stream = GObjectPtr<GInputStream>(webkit_uri_scheme_request_get_http_body(request));
  std::string body;
  if (!stream) return body;
  char buf[64 * 1024];
  for (;;) {
    GErrorSlot error;
    gssize n = g_input_stream_read(stream.get(), buf, sizeof buf, nullptr, error.out());
    if (n < 0) return platform::err("the request body could not be read: " + error.message());
    if (n == 0) break;
    body.append(buf, static_cast<size_t>(n));
    if (body.size() > kMaxBody) return platform::err(std::string("the request body is too large"));
  }
  return body;
}

// The scheme is the text before "://". An origin without that separator, such as the "null" of an
// opaque origin, gets an empty scheme and counts as remote.
CallerOrigin caller_origin(const std::string& origin) {
  const auto sep = origin.find("://");
  const std::string_view scheme = sep == std::string::npos ? std::string_view() : std::string_view(origin).substr(0, sep);
  if (scheme == kLocalScheme || scheme == kIpcScheme) return CallerOrigin::local(origin);
  return CallerOrigin::remote(origin);
}

struct Target {
  std::string command;
  std::string key;
  bool raw = false;
};

// Splits the request address: the path without its leading slash is the command, and the query
// carries the key and the body mode. A path whose escapes are malformed leaves the command empty,
// which handle_ipc_request reports as a missing name.
platform::Result<Target> parse_target(WebKitURISchemeRequest* request) {
  // The encoded flag keeps the percent escapes, so the name is unescaped exactly once below:
  // "plugin%3Aevent%7Clisten" becomes "plugin:event|listen".
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
  if (!uri) return platform::err(std::string("malformed command address"));
  Target target;
  const char* path = g_uri_get_path(uri);
  if (path && path[0] == '/') {
    GCharsPtr name(g_uri_unescape_string(path + 1, nullptr));
    if (name) target.command = name.get();
  }
  if (const char* query = g_uri_get_query(uri)) {
    GHashTable* params = g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr);
    if (params) {
      // The table owns the strings it returns, so they are copied or compared before it is
      // released.
      if (auto* key = static_cast<const char*>(g_hash_table_lookup(params, "key"))) target.key = key;
      if (auto* body = static_cast<const char*>(g_hash_table_lookup(params, "body"))) target.raw = !strcmp(body, "raw");
      g_hash_table_unref(params);
    }
  }
  g_uri_unref(uri);
  return target;
}

// The "plugin:" prefix is reserved for the shell: such a name never reaches the application's
// handler. That handler returns false for a command it doesn't know, and the call is then rejected
// here.
void dispatch(CommandCall& call) {
  if (call.name().rfind("plugin:", 0) == 0) {
    handle_core_command(call);
  } else if (!shell().handler || !shell().handler(call)) {
    call.reject(not_found_text(call.name()));
  }
}

}  // namespace

// Checks run from cheap to costly: key, method, command name, calling window, access, and only
// then the body. Each failed check finishes the request itself and returns, so a request is
// answered once and later steps can rely on the earlier ones.
void handle_ipc_request(WebKitURISchemeRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin_header = headers ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  const std::string origin = origin_header ? origin_header : "";

  auto target = parse_target(request);
  if (!target.ok() || !same_key(target->key, shell().invoke_key)) {
    finish(request, 403, "invalid invoke key", origin, false);
    return;
  }
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (!method || strcmp(method, "POST") != 0) {
    finish(request, 405, "command calls are POST requests", origin, false);
    return;
  }
  const std::string& name = target->command;
  if (name.empty()) {
    finish(request, 400, "missing command name", origin, false);
    return;
  }

  // The caller is identified by the web view that sent the request, not by anything the page
  // states about itself.
  WindowState* caller = registry().by_webview(webkit_uri_scheme_request_get_web_view(request));
  if (!caller || origin.empty()) {
    finish(request, 400, caller_error_text(name), origin, false);
    return;
  }
  const CallerOrigin from = caller_origin(origin);
  // The label is passed twice because each window holds a single web view, and both go by the same
  // name.
  if (auto access = shell().context->check_command_access(name, caller->label, caller->label, from); !access) {
    finish(request, 400, access.error(), origin, false);
    return;
  }

  // Read only after access is granted, so a refused page can't make the shell buffer a large body.
  auto body = read_body(request);
  if (!body) {
    finish(request, 400, "command " + name + ": " + body.error(), origin, false);
    return;
  }
  std::optional<nlohmann::json> args;
  if (!target->raw) {
    // An empty body stands for a call without arguments and becomes {}. Parsing with exceptions
    // off yields a discarded value on bad input, which is tested next; raw calls leave args unset.
    args = body->empty() ? nlohmann::json::object() : nlohmann::json::parse(*body, nullptr, false);
    if (args->is_discarded()) {
      finish(request, 400, "command " + name + ": the arguments are not valid JSON", origin, false);
      return;
    }
  }

  // From here the resolver owns the reply, so the code below must not call finish on the request.
  CommandCall call(name, std::move(args), caller->label, caller->label, from,
                   Resolver(std::make_shared<IpcReply>(request, name, origin)));
  // The caller is WebKit's C code, which an exception must not unwind through, so everything is
  // caught and logged here.
  try {
    dispatch(call);
  } catch (const std::exception& e) {
    std::cerr << "command " << name << " failed: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "command " << name << " failed\n";
  }
  // An unanswered call that nobody took is answered by the resolver's destructor.
}

}  // namespace window_shell
