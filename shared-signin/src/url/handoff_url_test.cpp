#include "shared-signin/src/url/handoff_url.h"

#include <gtest/gtest.h>

#include "build_config.h"

namespace vemso::signin {
namespace {

TEST(HandoffUrl, PercentEncode) {
  const std::pair<std::string, std::string> cases[] = {
      {"/app/x?y=1", "%2Fapp%2Fx%3Fy%3D1"},
      {" ", "%20"},
      {"\xc3\xa9", "%C3%A9"},
      {"-._~", "-._~"},
      {"AZaz09", "AZaz09"},
      {std::string("\0\xff+&", 4), "%00%FF%2B%26"},
      {"", ""},
  };
  for (const auto& [bytes, encoded] : cases) EXPECT_EQ(percent_encode(bytes), encoded);
}

TEST(HandoffUrl, NextPath) {
  const std::string site = std::string("https://") + vemso::build::kPlatformHost;
  const std::pair<std::string, std::string> cases[] = {
      {site + "/app/x?y=1#z", "/app/x?y=1#z"},
      {site, "/"},
      {site + "?x", "/?x"},
      {site + "#f", "/#f"},
      {site + "//a", "/a"},
      {site + "////a//b", "/a//b"},
      {site + "///", "/"},
      {"  " + site + "/a \n", "/a"},
      {"\xc2\xa0" + site + "/a\xe3\x80\x80", "/a"},
      {"/a/b", "/a/b"},
      {"", "/"},
      {"x://y://z/p", "/z/p"},  // only the first "://" ends a scheme
      {site + ":8443/p?q=a://b", "/p?q=a://b"},
  };
  for (const auto& [start, path] : cases) EXPECT_EQ(next_path(start), path) << start;
}

TEST(HandoffUrl, SessionUrlForThePanelAddress) {
  const std::string next = next_path(vemso::build::kPanelAddress);
  EXPECT_EQ(next, "/app/tarvo-quill?standalone=1&sv=1.1.0.13");
  EXPECT_EQ(session_url("T+k/1", next), std::string(vemso::build::kPlatformOrigin) +
                                            "/api/sso/session?ticket=T%2Bk%2F1&next="
                                            "%2Fapp%2Ftarvo-quill%3Fstandalone%3D1%26sv%3D1.1.0.13");
}

}  // namespace
}  // namespace vemso::signin
