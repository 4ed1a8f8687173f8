#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/http/local_http_server_for_test.h"

namespace platform::http {
namespace {

using testing::CannedReply;
using testing::LocalHttpServer;
using namespace std::chrono_literals;

CannedReply reply(int status, const std::string& body, const std::string& extra_headers = "") {
  return {"HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
              extra_headers + "\r\n",
          body};
}

Client make_client(std::chrono::milliseconds timeout = 5s, std::string user_agent = "Tester/1") {
  auto client = Client::create({std::chrono::milliseconds(2000), timeout, std::move(user_agent)});
  EXPECT_TRUE(client.ok()) << client.error();
  return std::move(client).value();
}

// The header lines of a recorded request, without the request line.
std::vector<std::string> header_lines(const std::string& request) {
  std::vector<std::string> lines;
  size_t at = request.find("\r\n") + 2;
  for (;;) {
    const size_t end = request.find("\r\n", at);
    if (end == at || end == std::string::npos) break;
    lines.push_back(request.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

bool has_header(const std::string& request, const std::string& prefix) {
  for (const auto& line : header_lines(request)) {
    if (line.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

std::string body_of(const std::string& request) { return request.substr(request.find("\r\n\r\n") + 4); }

TEST(HttpClient, PostsJsonAndReadsStatusAndBody) {
  LocalHttpServer server({reply(201, "{\"a\":1}")});
  Client client = make_client();
  auto response = client.post_json(server.url("/api/x"), "{\"k\":\"v\"}", "tok.en");
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status(), 201);
  auto body = response->read_body();
  ASSERT_TRUE(body.ok()) << body.error();
  EXPECT_EQ(*body, "{\"a\":1}");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "POST /api/x HTTP/1.1");
  EXPECT_TRUE(has_header(requests[0], "Content-Type: application/json"));
  EXPECT_TRUE(has_header(requests[0], "User-Agent: Tester/1"));
  EXPECT_TRUE(has_header(requests[0], "Authorization: Bearer tok.en"));
  EXPECT_TRUE(has_header(requests[0], "Content-Length: 9"));
  EXPECT_FALSE(has_header(requests[0], "Expect:"));
  EXPECT_EQ(body_of(requests[0]), "{\"k\":\"v\"}");
}

TEST(HttpClient, NoUserAgentOrAuthorizationUnlessGiven) {
  LocalHttpServer server({reply(200, "")});
  Client client = make_client(5s, "");
  auto response = client.post_json(server.url("/"), "{}");
  ASSERT_TRUE(response.ok()) << response.error();
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(has_header(requests[0], "User-Agent:"));
  EXPECT_FALSE(has_header(requests[0], "Authorization:"));
}

TEST(HttpClient, TokenThatCannotFormAHeaderIsNeverSent) {
  LocalHttpServer server({reply(200, "")});
  Client client = make_client();
  for (const std::string& token : {std::string("a\x01"), std::string("a\nb"), std::string("a\x7f"),
                                  std::string("a\rb"), std::string("\0", 1)}) {
    EXPECT_FALSE(client.post_json(server.url("/"), "{}", token).ok());
  }
  EXPECT_TRUE(server.requests().empty());
  // A tab is allowed in a header value.
  ASSERT_TRUE(client.post_json(server.url("/"), "{}", "a\tb").ok());
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(has_header(server.requests()[0], "Authorization: Bearer a\tb"));
}

TEST(HttpClient, HeaderValueCheck) {
  EXPECT_TRUE(is_valid_header_value(""));
  EXPECT_TRUE(is_valid_header_value("Bearer abc\t~\x80\xff"));
  EXPECT_FALSE(is_valid_header_value("a\x1f"));
  EXPECT_FALSE(is_valid_header_value("\x7f"));
  EXPECT_FALSE(Client::create({std::nullopt, 5s, "bad\nagent"}).ok());
}

TEST(HttpClient, NoReplyHeadWithinTheTimeOutFails) {
  CannedReply held = reply(200, "{}");
  held.hold_head = true;
  LocalHttpServer server({held});
  Client client = make_client(300ms);
  EXPECT_FALSE(client.post_json(server.url("/"), "{}").ok());
}

TEST(HttpClient, BodyNotCompleteWithinTheTimeOutFails) {
  CannedReply partial{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n", "{\"a\":", false, true};
  LocalHttpServer server({partial});
  Client client = make_client(300ms);
  auto response = client.post_json(server.url("/"), "{}");
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status(), 200);
  EXPECT_FALSE(response->read_body().ok());
}

TEST(HttpClient, UnreadBodyIsAbandonedAndTheClientGoesOn) {
  CannedReply partial{"HTTP/1.1 401 No\r\nContent-Length: 10\r\n\r\n", "{", false, true};
  LocalHttpServer held({partial});
  LocalHttpServer next({reply(200, "ok")});
  Client client = make_client(3s);
  {
    auto response = client.post_json(held.url("/"), "{}");
    ASSERT_TRUE(response.ok()) << response.error();
    EXPECT_EQ(response->status(), 401);
  }
  auto response = client.post_json(next.url("/"), "{}");
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(*response->read_body(), "ok");
}

TEST(HttpClient, InterimReplyIsNotTheHead) {
  const CannedReply interim_then_final{
      "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 202 Accepted\r\nContent-Length: 2\r\n\r\n", "{}"};
  LocalHttpServer server({interim_then_final});
  Client client = make_client();
  auto response = client.post_json(server.url("/"), "{}");
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status(), 202);
  EXPECT_EQ(*response->read_body(), "{}");
}

TEST(HttpClient, FollowsUpToTenRedirects) {
  for (const int redirects : {1, 10, 11}) {
    SCOPED_TRACE(redirects);
    std::vector<CannedReply> replies;
    for (int i = 0; i < redirects; ++i) {
      replies.push_back(reply(307, "moved", "Location: /hop" + std::to_string(i) + "\r\n"));
    }
    replies.push_back(reply(200, "end"));
    LocalHttpServer server(replies);
    Client client = make_client();
    auto response = client.post_json(server.url("/start"), "{\"b\":1}");
    if (redirects > 10) {
      EXPECT_FALSE(response.ok());
      continue;
    }
    ASSERT_TRUE(response.ok()) << response.error();
    EXPECT_EQ(response->status(), 200);
    EXPECT_EQ(*response->read_body(), "end");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), static_cast<size_t>(redirects + 1));
    EXPECT_EQ(requests.back().substr(0, requests.back().find(' ', 5)),
              "POST /hop" + std::to_string(redirects - 1));
    EXPECT_EQ(body_of(requests.back()), "{\"b\":1}");
  }
}

TEST(HttpClient, RedirectWithoutLocationIsTheReply) {
  LocalHttpServer server({reply(302, "x")});
  Client client = make_client();
  auto response = client.post_json(server.url("/"), "{}");
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status(), 302);
}

TEST(HttpClient, KeepsNoCookies) {
  LocalHttpServer server({reply(200, "", "Set-Cookie: sid=1; Path=/\r\n"), reply(200, "")});
  Client client = make_client();
  ASSERT_TRUE(client.post_json(server.url("/"), "{}").ok());
  ASSERT_TRUE(client.post_json(server.url("/"), "{}").ok());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(has_header(requests[1], "Cookie:"));
}

TEST(HttpClient, UsesTheProxyFromTheEnvironment) {
  LocalHttpServer proxy({reply(200, "via proxy")});
  ::setenv("http_proxy", proxy.url("").c_str(), 1);
  Client client = make_client();
  auto response = client.post_json("http://origin.invalid/p", "{}");
  ::unsetenv("http_proxy");
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(*response->read_body(), "via proxy");
  const auto requests = proxy.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "POST http://origin.invalid/p HTTP/1.1");
}

TEST(HttpClient, RefusedConnectionFails) {
  uint16_t closed_port = 0;
  { closed_port = LocalHttpServer({}).port(); }
  Client client = make_client();
  auto response = client.post_json("http://127.0.0.1:" + std::to_string(closed_port) + "/", "{}");
  ASSERT_FALSE(response.ok());
  EXPECT_NE(response.error().find("http:"), std::string::npos);
}

}  // namespace
}  // namespace platform::http
