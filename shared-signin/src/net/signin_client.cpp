#include "shared-signin/src/net/signin_client.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "build_config.h"
#include "shared-signin/src/json_string.h"

namespace vemso::signin {

namespace {

using json = nlohmann::json;
using platform::http::Client;
using namespace std::chrono_literals;

// Bodies are written by hand: keys in byte order, strings escaped byte for byte.
std::string body_with_string(std::string_view prefix, std::string_view value) {
  std::string body(prefix);
  append_json_string(body, value);
  body += '}';
  return body;
}

// Sends the call and waits for the reply head; Failed when that does not happen.
platform::Result<platform::http::Response, NetError> post(Client& client, std::string_view path, std::string_view body,
                                                          std::optional<std::string_view> bearer = std::nullopt) {
  auto reply = client.post_json(std::string(vemso::build::kPlatformOrigin) + std::string(path), body, bearer);
  if (!reply) return platform::err(NetError::Failed);
  return std::move(reply).value();
}

platform::Result<json, NetError> call(Client& client, std::string_view path, std::string_view body,
                                      std::optional<std::string_view> bearer = std::nullopt) {
  auto reply = post(client, path, body, bearer);
  if (!reply) return platform::err(reply.error());
  return read_json_reply(*reply);
}

// The string at `key` of an object; nothing for a missing key, another type or a non-object.
std::optional<std::string> string_field(const json& value, const char* key) {
  if (!value.is_object()) return std::nullopt;
  const auto found = value.find(key);
  if (found == value.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

Client client_or_fallback(const platform::http::ClientOptions& wanted) {
  if (auto client = Client::create(wanted)) return std::move(client).value();
  if (auto client = Client::create({})) return std::move(client).value();
  std::fputs("[vemso-signin] no HTTP client can be made\n", stderr);
  std::abort();
}

Client signin_http_client() { return client_or_fallback({4s, 8s, "VemsoDesktop-Signin/0.1.0"}); }

platform::Result<json, NetError> read_json_reply(platform::http::Response& reply) {
  const long status = reply.status();
  if (status == 401 || status == 403) return platform::err(NetError::Rejected);
  if (status < 200 || status > 299) return platform::err(NetError::Failed);
  auto body = reply.read_body();
  if (!body) return platform::err(NetError::BadReply);
  json value = json::parse(*body, nullptr, false);
  if (value.is_discarded()) return platform::err(NetError::BadReply);
  return value;
}

platform::Result<std::string, NetError> mint_ticket(Client& client, std::string_view access_token) {
  auto reply = call(client, "/api/sso/ticket", R"({"panel":"ulvo-desktop"})", access_token);
  if (!reply) return platform::err(reply.error());
  std::optional<std::string> ticket = string_field(*reply, "ticket");
  if (!ticket || ticket->size() < 16) return platform::err(NetError::BadReply);
  return std::move(*ticket);
}

platform::Result<ClientSession, NetError> exchange_ticket(Client& client, std::string_view ticket) {
  auto reply = call(client, "/api/sso/client-session", body_with_string(R"({"ticket":)", ticket));
  if (!reply) return platform::err(reply.error());
  const json& value = *reply;
  const auto user = value.find("user");  // end() for a value that is not an object
  std::optional<std::string> user_id = user != value.end() ? string_field(*user, "id") : std::nullopt;
  std::optional<std::string> token = string_field(value, "token");
  std::optional<std::string> refresh_token = string_field(value, "refreshToken");
  if (!user_id || user_id->empty() || !token || !refresh_token) return platform::err(NetError::BadReply);
  return ClientSession{std::move(*user_id), std::move(*token), std::move(*refresh_token)};
}

platform::Result<RefreshedSession, NetError> refresh_session(Client& client, std::string_view refresh_token) {
  auto reply = call(client, "/api/auth/refresh", body_with_string(R"({"refreshToken":)", refresh_token));
  if (!reply) return platform::err(reply.error());
  std::optional<std::string> token = string_field(*reply, "token");
  std::optional<std::string> renewed = string_field(*reply, "refreshToken");
  if (!token || !renewed) return platform::err(NetError::BadReply);
  return RefreshedSession{std::move(*token), std::move(*renewed)};
}

void logout_everywhere(Client& client, std::string_view refresh_token) {
  // The reply is dropped unread.
  const std::string body = body_with_string(R"({"everywhere":true,"refreshToken":)", refresh_token);
  static_cast<void>(post(client, "/api/auth/logout", body));
}

}  // namespace vemso::signin
