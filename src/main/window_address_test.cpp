/*
 * Checks the three outcomes of first_page_for: a web address in normalised form, the local page,
 * or an error. The prefix alone decides whether parsing, and so failure, is possible.
 */
#include "src/main/window_address.h"

#include <gtest/gtest.h>

#include "build_config.h"

namespace vemso::shell {
namespace {

using window_shell::LocalPage;
using window_shell::WebAddress;

TEST(WindowAddress, WebAddressOnlyWhenItBeginsWithHttp) {
  const std::string host = build::kPlatformHost;
  // Each pair is input and expected href. The first holds only while the panel address is already
  // in normalised form.
  const std::pair<std::string, std::string> web[] = {
      {build::kPanelAddress, build::kPanelAddress},
      {"https://" + host + ":443/a", "https://" + host + "/a"},  // the parsed, normalised form
      {"http://" + host, "http://" + host + "/"},
  };
  for (const auto& [in, href] : web) {
    auto page = first_page_for(in);
    ASSERT_TRUE(page.ok()) << in;
    ASSERT_TRUE(std::holds_alternative<WebAddress>(*page)) << in;
    EXPECT_EQ(std::get<WebAddress>(*page).href, href);
  }
  for (const std::string& in : std::vector<std::string>{"HTTPS://" + host + "/x", "", "htt", "ftp://x/", "index.html"}) {
    auto page = first_page_for(in);
    ASSERT_TRUE(page.ok()) << in;
    ASSERT_TRUE(std::holds_alternative<LocalPage>(*page)) << in;
    EXPECT_EQ(std::get<LocalPage>(*page).path, "index.html");
  }
}

TEST(WindowAddress, AnHttpAddressThatDoesNotParseIsAnError) {
  // "httpx" passes the prefix check but has no scheme, so it is an error and does not fall back to
  // the local page.
  for (const char* in : {"http", "https://", "http://[::1", "httpx"}) {
    auto page = first_page_for(in);
    ASSERT_FALSE(page.ok()) << in;
    // rfind from position 0 matches only at the start, leaving the parser's own wording free.
    EXPECT_EQ(page.error().rfind("invalid start address: ", 0), 0u) << page.error();
  }
}

}  // namespace
}  // namespace vemso::shell
