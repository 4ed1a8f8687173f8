// The client of the platform's sign-in endpoints. The requests are the same, byte for byte, in
// all of the maker's desktop applications. Every call blocks until its reply is in or the
// time-outs have run out, and none retries.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/result.h"
#include "platform/http/http_client.h"
#include "shared-signin/src/net/net_error.h"

namespace vemso::signin {

struct ClientSession {
  std::string user_id;  // not empty
  std::string token;    // the platform access token
  std::string refresh_token;
};

struct RefreshedSession {
  std::string token;          // the new access token
  std::string refresh_token;  // replaces the stored one
};

// Connect time-out 4 s, 8 s for the reply head and 8 s more for a body, User-Agent
// "VemsoDesktop-Signin/0.1.0". When that client cannot be made, the default client.
platform::http::Client signin_http_client();

// `wanted`, else the HTTP client's default client; ends the process when neither can be made.
platform::http::Client client_or_fallback(const platform::http::ClientOptions& wanted);

// 401 and 403: Rejected, body unread. 2xx: the body as one JSON value, or BadReply when it is
// late, unreadable or not JSON. Any other status: Failed, body unread.
platform::Result<nlohmann::json, NetError> read_json_reply(platform::http::Response& reply);

// A page's access token (used exactly as given) for a sign-in ticket of at least 16 bytes.
platform::Result<std::string, NetError> mint_ticket(platform::http::Client& client, std::string_view access_token);

// A ticket (used exactly as given) for the user id and tokens of a session.
platform::Result<ClientSession, NetError> exchange_ticket(platform::http::Client& client, std::string_view ticket);

// A stored refresh token for a fresh access token and a renewed refresh token.
platform::Result<RefreshedSession, NetError> refresh_session(platform::http::Client& client,
                                                             std::string_view refresh_token);

// Ends every session of `refresh_token`. The outcome is not looked at.
void logout_everywhere(platform::http::Client& client, std::string_view refresh_token);

}  // namespace vemso::signin
