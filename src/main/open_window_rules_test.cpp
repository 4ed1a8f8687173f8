/*
 * Runs the label filter and the address rule over tables of inputs, without opening a window. The
 * label cases compare plain strings. The address cases go through a fixture that folds acceptance
 * and refusal into one string, and they build their addresses from the configured panel host, so
 * they hold no fixed host name.
 */
#include "src/main/open_window_rules.h"

#include <gtest/gtest.h>

#include <cctype>

#include "build_config.h"

namespace vemso::shell {
namespace {

TEST(WindowLabelFrom, KeepsOnlyTheLabelCharacters) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "vemso-game"},
      {"", "vemso-game"},
      {"My Game!", "MyGame"},
      {"!?.,;: /\\\"'", "vemso-game"},
      {"\u0628\u0627\u0632\u06cc", "vemso-game"},  // Persian letters only
      {"\u0628a\u0627b", "ab"},
      {"vemso-battle-1", "vemso-battle-1"},
      {"private_x-9", "private_x-9"},
      {"main", "main"},
      {"caf\u00e9", "caf"},
      {std::string("a\0b", 3), "ab"},
      {"\t\n a\r", "a"},
      {std::string(60, 'x'), std::string(48, 'x')},
      {std::string(48, 'y'), std::string(48, 'y')},
      // Dropped characters do not count towards the 48.
      {std::string(47, 'z') + "!!!!" + "ab", std::string(47, 'z') + "a"},
  };
  // An absent label and an empty one expect the same result, so the message tells them apart.
  for (const auto& [label, expected] : cases) {
    EXPECT_EQ(window_label_from(label), expected) << (label ? *label : "(absent)");
  }
}

// Puts a prefix before the accepted address or the error text, so one expected string states both
// the outcome and its detail.
class AddressRule : public testing::Test {
 protected:
  // Returns the host as the parser normalised it, which is the form that accepted addresses show,
  // or an empty string when the panel address does not parse.
  static std::string panel_host() {
    auto panel = platform::url::Url::parse(build::kPanelAddress);
    return panel ? std::string(*panel->host()) : std::string();
  }
  static std::string accept(std::string_view url, const AddressRuleTexts& texts = kOpenWindowTexts,
                            std::string_view panel = build::kPanelAddress) {
    auto result = accept_panel_host_address(url, panel, texts);
    return result ? "accepted " + result->address.href() : "refused " + result.error();
  }
};

TEST_F(AddressRule, AcceptsHttpsOnThePanelHostOnly) {
  const std::string host = panel_host();
  // Without a host the addresses below would be malformed, and their failures would say nothing
  // about the rule, so the test stops here.
  ASSERT_FALSE(host.empty());
  std::string upper = host;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Port 8443 is accepted because only scheme and host are compared, while ":443" vanishes as the
  // https default and an empty path becomes "/". The "x." and ".evil.test" rows show that the
  // whole host must match, not its end or its start. "/app/x" and the "//" row have no scheme and
  // no base to take one from, so they fail in parsing, before the host test.
  const std::pair<std::string, std::string> cases[] = {
      {"https://" + host + "/app/x", "accepted https://" + host + "/app/x"},
      {"https://" + host + ":8443/a?b#c", "accepted https://" + host + ":8443/a?b#c"},
      {"HTTPS://" + upper + "/p", "accepted https://" + host + "/p"},
      {"https://" + host + ":443", "accepted https://" + host + "/"},
      {"https://user:pw@" + host + "/", "accepted https://user:pw@" + host + "/"},
      {"http://" + host + "/app/x", "refused vemso_open_window: foreign host refused"},
      {"wss://" + host + "/", "refused vemso_open_window: foreign host refused"},
      {"https://evil.test/", "refused vemso_open_window: foreign host refused"},
      {"https://x." + host + "/", "refused vemso_open_window: foreign host refused"},
      {"https://" + host + ".evil.test/", "refused vemso_open_window: foreign host refused"},
      {"file:///etc/passwd", "refused vemso_open_window: foreign host refused"},
      {"data:text/html,x", "refused vemso_open_window: foreign host refused"},
      {"/app/x", "refused vemso_open_window: bad address"},
      {"", "refused vemso_open_window: bad address"},
      {"https://", "refused vemso_open_window: bad address"},
      {"//" + host + "/app/x", "refused vemso_open_window: bad address"},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(accept(url), expected) << url;
}

TEST_F(AddressRule, OpenAppWindowTextsCarryNoPrefixButTheFirst) {
  const std::string host = panel_host();
  EXPECT_EQ(accept("/app/x", kOpenAppWindowTexts), "refused bad address");
  EXPECT_EQ(accept("http://" + host + "/", kOpenAppWindowTexts), "refused foreign host refused");
  // The address itself is acceptable, so the refusal can come only from the panel argument.
  EXPECT_EQ(accept("https://" + host + "/", kOpenAppWindowTexts, "not a url"),
            "refused vemso_open_app_window: no panel address");
  EXPECT_EQ(accept("https://" + host + "/", kOpenWindowTexts, ""), "refused vemso_open_window: no panel address");
}

}  // namespace
}  // namespace vemso::shell
