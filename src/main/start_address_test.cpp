/*
 * Checks choose_start_url through start_for, which builds the argument list as a process would see
 * it. Accepted addresses must come back byte for byte, and all refused ones must yield the panel
 * address, with no error reported.
 */
#include "src/main/start_address.h"

#include <gtest/gtest.h>

#include "build_config.h"

namespace vemso::shell {
namespace {

const std::string kPanel = build::kPanelAddress;
// Must be the host of kPanel, or the accepted cases fail.
const std::string kHost = build::kPlatformHost;

// The program name goes in front, so rest[0] becomes args[1], the one choose_start_url reads. An
// empty rest leaves one argument and fails its size check.
std::string start_for(std::vector<std::string> rest) {
  rest.insert(rest.begin(), "vemso-tarvo-quill");
  return choose_start_url(rest, kPanel);
}

TEST(StartAddress, AcceptsHttpsOnThePanelHostAsTyped) {
  // Scheme and host are compared after parsing, so an upper-case scheme, a port or user
  // information does no harm. The last entry keeps its ":443" and both trailing blanks because
  // args[1] itself is returned, not the parsed form.
  for (const std::string& arg : std::vector<std::string>{"https://" + kHost + "/app/other", "HTTPS://" + kHost + "/app/other",
                                 "https://" + kHost + ":8443/x", "https://user:pw@" + kHost + "/?q=\"\\#f",
                                 "https://" + kHost, "https://" + kHost + ":443/x  "}) {
    EXPECT_EQ(start_for({arg}), arg) << arg;
  }
  std::string upper_host = kHost;
  for (char& c : upper_host) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(start_for({"https://" + upper_host + "/x"}), "https://" + upper_host + "/x");
}

TEST(StartAddress, RefusesEverythingElseSilently) {
  // A subdomain and a longer name that merely starts with the host are refused, as hosts must be
  // equal. The last entry has the right host and is refused only by the UTF-8 check.
  for (const std::string& arg : std::vector<std::string>{"http://" + kHost + "/app/x", "https://evil.test/app/x", "https://a." + kHost + "/",
                                 "--help", "", "/app/tarvo-quill", "null", "about:blank", "file:///etc/passwd",
                                 "https://" + kHost + ".evil.test/", std::string("https://\xff\xfe/"),
                                 "https://" + kHost + "/app/\xff"}) {
    EXPECT_EQ(start_for({arg}), kPanel) << arg;
  }
  EXPECT_EQ(start_for({}), kPanel);
}

TEST(StartAddress, OnlyTheFirstArgumentCounts) {
  EXPECT_EQ(start_for({"--help", "https://" + kHost + "/x"}), kPanel);
  EXPECT_EQ(start_for({"https://" + kHost + "/x", "https://evil.test/"}), "https://" + kHost + "/x");
}

}  // namespace
}  // namespace vemso::shell
