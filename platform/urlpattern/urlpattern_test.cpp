/*
 * Checks the pattern parser in two stages: how a constructor string splits into component strings,
 * and whether a compiled pattern accepts a parsed URL. Tables of cases feed two parameterised
 * fixtures, so a new case is one more row. A plain loop between them lists texts that must be
 * refused. Matching rows carry a flag that picks the strict parse or the page-grant parse, because
 * the same pattern text can give opposite results under the two.
 */
#include "platform/urlpattern/urlpattern.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace platform::urlpattern {
namespace {

using Opt = std::optional<std::string>;
const Opt kAbsent = std::nullopt;

// The expected Init is filled by position and its eight members share one type, so two swapped
// values still compile and show up only as a failing row.
struct SplitCase {
  std::string_view text;
  Init expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// SplitCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.text; }

class ConstructorString : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ConstructorString, SplitsIntoComponents) {
  auto init = parse_constructor_string(GetParam().text);
  // Stops the row here on a failed split, since the dereference below needs a value.
  ASSERT_TRUE(init.ok()) << init.error();
  const Init& e = GetParam().expected;
  const Init& g = *init;
  // Comparing member by member, rather than with Init's own ==, makes a failure name the component
  // that differs.
  EXPECT_EQ(g.protocol, e.protocol);
  EXPECT_EQ(g.username, e.username);
  EXPECT_EQ(g.password, e.password);
  EXPECT_EQ(g.hostname, e.hostname);
  EXPECT_EQ(g.port, e.port);
  EXPECT_EQ(g.pathname, e.pathname);
  EXPECT_EQ(g.search, e.search);
  EXPECT_EQ(g.hash, e.hash);
}

// Fields: protocol, username, password, hostname, port, pathname, search, hash.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstructorString,
    ::testing::Values(
        SplitCase{"https://example.com", {"https", kAbsent, kAbsent, "example.com", "", kAbsent, kAbsent, kAbsent}},
        SplitCase{"https://*.example.com", {"https", kAbsent, kAbsent, "*.example.com", "", kAbsent, kAbsent, kAbsent}},
        SplitCase{"https://example.com:8443/a/b?q=1#top", {"https", kAbsent, kAbsent, "example.com", "8443", "/a/b", "q=1", "top"}},
        // A "?" right after a wildcard is its modifier, not the start of the search.
        SplitCase{"https://example.com/a/*?q", {"https", kAbsent, kAbsent, "example.com", "", "/a/*?q", kAbsent, kAbsent}},
        SplitCase{"https://me:7@example.com/", {"https", "me", "7", "example.com", "", "/", kAbsent, kAbsent}},
        SplitCase{"https://example.com?x", {"https", kAbsent, kAbsent, "example.com", "", "/", "x", kAbsent}},
        SplitCase{"https://example.com#h", {"https", kAbsent, kAbsent, "example.com", "", "/", "", "h"}},
        SplitCase{"https:/example.com", {"https", kAbsent, kAbsent, "", "", "/example.com", kAbsent, kAbsent}},
        SplitCase{"data:,hello", {"data", kAbsent, kAbsent, "", "", ",hello", kAbsent, kAbsent}},
        SplitCase{"*://*", {"*", kAbsent, kAbsent, "*", "", kAbsent, kAbsent, kAbsent}},
        SplitCase{"/relative/*", {kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, "/relative/*", kAbsent, kAbsent}}));

TEST(UrlPatternCompile, RefusesWhatItDoesNotSupport) {
  for (std::string_view bad :
       {"https://example.com/:id", "https://example.com/(a|b)", "https://{a.}?example.com",
        "https://example.com/a\\", "https://exa mple.com", "https://example.com:80x",
        "https://example.com:99999", "https://*?.example.com", "https://example.com/a+", "https://example.com/*?q", "https://me:pw@example.com",
        "https://bücher.example", "/relative"}) {
    // EXPECT rather than ASSERT lets the loop go on to the remaining texts, and the streamed text
    // tells which one was accepted.
    EXPECT_FALSE(UrlPattern::parse(bad).ok()) << bad;
  }
}

struct MatchCase {
  std::string_view pattern;
  bool page_pattern;  // parse_page_pattern rather than UrlPattern::parse
  std::string_view url;
  bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << (c.page_pattern ? "page " : "") << c.pattern << " vs " << c.url;
}

class UrlPatternMatch : public ::testing::TestWithParam<MatchCase> {};

// Takes each row through pattern parsing, URL parsing and the match. Both parse steps are
// asserted, so a row that expects false passes only on a real mismatch, not because its pattern or
// URL was refused.
TEST_P(UrlPatternMatch, TestsEveryComponent) {
  const MatchCase& c = GetParam();
  auto pattern = c.page_pattern ? parse_page_pattern(c.pattern) : UrlPattern::parse(c.pattern);
  ASSERT_TRUE(pattern.ok()) << pattern.error();
  auto url = url::Url::parse(c.url);
  ASSERT_TRUE(url.ok()) << url.error();
  EXPECT_EQ(pattern->test(*url), c.matches) << c.pattern << " vs " << c.url;
}

// The dot in "*.example.com" is literal text after the wildcard, which is why "example.com" and
// "evilexample.com" fail. That literal must also end the host, so "a.example.com.evil.test" fails,
// while the wildcard itself may span dots as in "a.b". With "*://example.com" the empty port
// follows the URL's own scheme: http on its default port passes and 8080 does not.
INSTANTIATE_TEST_SUITE_P(
    OriginGrants, UrlPatternMatch,
    ::testing::Values(
        // One host over https on its default port, any path, query and fragment.
        MatchCase{"https://example.com", true, "https://example.com", true},
        MatchCase{"https://example.com", true, "https://example.com/x/y?q=1#f", true},
        MatchCase{"https://example.com", true, "https://example.com:443/", true},
        MatchCase{"https://example.com", true, "https://EXAMPLE.com/", true},
        MatchCase{"https://example.com", true, "https://me:pw@example.com/", true},
        MatchCase{"https://example.com", true, "http://example.com/", false},
        MatchCase{"https://example.com", true, "https://example.com:8443/", false},
        MatchCase{"https://example.com", true, "https://a.example.com/", false},
        MatchCase{"https://example.com", true, "https://example.com.evil.test/", false},
        MatchCase{"HTTPS://Example.COM", true, "https://example.com/", true},
        // Any subdomain at any depth, never the bare domain or a look-alike.
        MatchCase{"https://*.example.com", true, "https://a.example.com", true},
        MatchCase{"https://*.example.com", true, "https://a.b.example.com/p?q", true},
        MatchCase{"https://*.example.com", true, "https://example.com", false},
        MatchCase{"https://*.example.com", true, "https://evilexample.com", false},
        MatchCase{"https://*.example.com", true, "https://a.example.com.evil.test", false},
        MatchCase{"https://*.example.com", true, "http://a.example.com", false},
        MatchCase{"https://*.example.com", true, "https://a.example.com:8443", false},
        // Ports: explicit, the default written out, any, and the empty port with a wildcard scheme.
        MatchCase{"https://example.com:8443", true, "https://example.com:8443", true},
        MatchCase{"https://example.com:8443", true, "https://example.com", false},
        MatchCase{"https://example.com:443", true, "https://example.com", true},
        MatchCase{"https://example.com:*", true, "https://example.com:8443", true},
        MatchCase{"*://example.com", true, "http://example.com", true},
        MatchCase{"*://example.com", true, "http://example.com:8080", false}));

INSTANTIATE_TEST_SUITE_P(
    Paths, UrlPatternMatch,
    ::testing::Values(
        // Without the page-grant defaults "/" and empty search or hash are literal.
        MatchCase{"https://example.com/", false, "https://example.com/", true},
        MatchCase{"https://example.com/", false, "https://example.com/x", false},
        MatchCase{"https://example.com/", true, "https://example.com/x", true},
        MatchCase{"https://example.com/#", false, "https://example.com/?q", false},
        MatchCase{"https://example.com/#", true, "https://example.com/?q#f", true},
        MatchCase{"https://example.com", false, "https://example.com/x?q#f", true},
        MatchCase{"https://example.com/app/*", true, "https://example.com/app/x", true},
        MatchCase{"https://example.com/app/*", true, "https://example.com/other", false},
        MatchCase{"https://example.com/*\\?a=1", true, "https://example.com/x?a=1", true},
        MatchCase{"https://example.com/*\\?a=1", true, "https://example.com/x?a=2", false},
        MatchCase{"https://example.com/*#top", true, "https://example.com/x#top", true},
        MatchCase{"https://example.com/*/end", true, "https://example.com/a/b/end", true},
        MatchCase{"https://example.com/*/end", true, "https://example.com/a/end/x", false},
        MatchCase{"https://example.com/a\\*b", true, "https://example.com/a*b", true},
        MatchCase{"https://example.com/a\\*b", true, "https://example.com/aXb", false},
        MatchCase{"https://me@example.com", true, "https://me@example.com/", true},
        MatchCase{"https://me@example.com", true, "https://you@example.com/", false}));

}  // namespace
}  // namespace platform::urlpattern
