// A blocking HTTP client on libcurl (TLS through OpenSSL with the system trust store).
//
// Each client owns one thread that performs its transfers; the calling thread waits for the
// reply head, and then, when it asks for it, for the body, each within the client's time-out.
// Redirects are followed up to 10 times, proxies come from the environment, HTTP/1.1 only,
// no cookie store. The Authorization header never appears in any diagnostic: verbose output
// is off and no header is ever written anywhere.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace platform::http {

struct ClientOptions {
  // The longest wait for a connection; none means the transport's own limit.
  std::optional<std::chrono::milliseconds> connect_timeout;
  // The longest wait for a reply head, and then again for a body.
  std::chrono::milliseconds timeout{std::chrono::seconds(30)};
  // Sent as User-Agent; empty sends none.
  std::string user_agent;
};

struct Transfer;

// The reply to one request once its head is in. Dropping it unread abandons the body.
class Response {
 public:
  Response(Response&&) noexcept;
  Response& operator=(Response&&) = delete;
  ~Response();

  long status() const { return status_; }

  // The whole body, waiting at most the client's time-out counted from this call.
  // Call at most once.
  Result<std::string> read_body();

 private:
  friend class Client;
  Response(std::shared_ptr<Transfer> transfer, long status, std::chrono::milliseconds timeout);

  std::shared_ptr<Transfer> transfer_;
  long status_;
  std::chrono::milliseconds timeout_;
};

class Client {
 public:
  // Fails when the transport cannot be set up with these options or its thread cannot start.
  static Result<Client> create(const ClientOptions& options);

  Client(Client&&) noexcept;
  Client& operator=(Client&&) noexcept;
  ~Client();  // ends the client's thread, abandoning a transfer still running

  // POSTs `json_body` with Content-Type application/json, and "Authorization: Bearer <token>"
  // when a token is given. Waits for the reply head at most the client's time-out. A token
  // that cannot form a header value fails without anything being sent.
  Result<Response> post_json(const std::string& url, std::string_view json_body,
                             std::optional<std::string_view> bearer_token = std::nullopt);

 private:
  class Worker;
  explicit Client(std::unique_ptr<Worker> worker);
  std::unique_ptr<Worker> worker_;
};

// A header value as HTTP allows it: no byte below 0x20 other than tab, and no 0x7F.
bool is_valid_header_value(std::string_view value);

}  // namespace platform::http
