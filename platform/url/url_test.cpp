/*
 * Checks the URL parser, the host parser and the domain-to-ASCII conversion through their public
 * functions, using fixed inputs. Two tables carry the bulk: accepted addresses with the
 * serialisation and parts expected of them, and inputs that have to fail. The later tests cover
 * what the tables have no column for, such as credentials, query and fragment, opaque paths, input
 * length and the stricter DNS rules. The tests share only constant tables, so they can run in any
 * order.
 */
#include "platform/url/url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform::url {
namespace {

struct Case {
  // May hold raw bytes that are not valid UTF-8, as the row ending in \xFF does.
  const char* input;
  const char* base;  // nullptr: none
  const char* href;
  const char* scheme;
  std::optional<std::string_view> host;
  // Absent when the input names no port and also when it names the scheme's default, so https with
  // :443 expects nullopt but 8443 stays.
  std::optional<uint16_t> port;
  // "null" is how an opaque origin serialises, as the about: and file: rows expect.
  const char* origin;
};

// Addresses as the shell's start-address, window-address and permission rules meet them.
const Case kCases[] = {
    {"HTTPS://APP.vemso.example:8443/x", nullptr, "https://app.vemso.example:8443/x", "https",
     "app.vemso.example", 8443, "https://app.vemso.example:8443"},
    {"http://app.vemso.example", nullptr, "http://app.vemso.example/", "http", "app.vemso.example",
     std::nullopt, "http://app.vemso.example"},
    {"https://APP.VEMSO.EXAMPLE/app/tarvo?x=1", nullptr, "https://app.vemso.example/app/tarvo?x=1", "https",
     "app.vemso.example", std::nullopt, "https://app.vemso.example"},
    {"https://app.vemso.example:443/", nullptr, "https://app.vemso.example/", "https", "app.vemso.example",
     std::nullopt, "https://app.vemso.example"},
    {"about:blank", nullptr, "about:blank", "about", std::nullopt, std::nullopt, "null"},
    {"https://user:pw@[::1]:8080/", nullptr, "https://user:pw@[::1]:8080/", "https", "[::1]", 8080,
     "https://[::1]:8080"},
    {"http://0x7f.1/", nullptr, "http://127.0.0.1/", "http", "127.0.0.1", std::nullopt, "http://127.0.0.1"},
    {"https://B\xC3\xBC"
     "cher.example/",
     nullptr, "https://xn--bcher-kva.example/", "https", "xn--bcher-kva.example", std::nullopt,
     "https://xn--bcher-kva.example"},
    {"file:///tmp/a b", nullptr, "file:///tmp/a%20b", "file", "", std::nullopt, "null"},
    {"../y?z", "https://h.example/a/b/c", "https://h.example/a/y?z", "https", "h.example", std::nullopt,
     "https://h.example"},
    {"//other.example", "https://h.example/a", "https://other.example/", "https", "other.example",
     std::nullopt, "https://other.example"},
    // Ill-formed UTF-8 reads as U+FFFD.
    {"http://h.example/\xFF", nullptr, "http://h.example/%EF%BF%BD", "http", "h.example", std::nullopt,
     "http://h.example"},
};

// Refused: relative addresses without a base, bad hosts and ports, not URLs at all.
const char* const kRefused[] = {
    "app/tarvo-quill",
    "/app/tarvo-quill",
    "//app.vemso.example/x",
    "null",
    "--help",
    "",
    "https://",
    "https://h.example:65536/",
    "https://a b.example/",
    "https://a%00b.example/",
    "https://h.example\xFF/",
    "https://[::1/",
    "http://256.0.0.1/",
};

TEST(UrlParse, Table) {
  for (const Case& c : kCases) {
    // Names the row in a failure message, since the rows share the same assertion lines.
    SCOPED_TRACE(c.input);
    std::optional<Url> base;
    if (c.base != nullptr) {
      auto b = Url::parse(c.base);
      ASSERT_TRUE(b.ok()) << b.error();
      // Copied out because b ends with this block while the parse below still needs a pointer to
      // the base.
      base = *b;
    }
    auto url = Url::parse(c.input, base ? &*base : nullptr);
    ASSERT_TRUE(url.ok()) << url.error();
    EXPECT_EQ(url->href(), c.href);
    EXPECT_EQ(url->scheme(), c.scheme);
    EXPECT_EQ(url->host(), c.host);
    EXPECT_EQ(url->port(), c.port);
    EXPECT_EQ(url->origin().serialize(), c.origin);
  }
}

TEST(UrlParse, Refused) {
  for (std::string_view input : kRefused) {
    SCOPED_TRACE(input);
    auto url = Url::parse(input);
    // The href is read only when this assertion fails, which is when the result does hold a URL;
    // error() below is reached only for a refusal.
    ASSERT_FALSE(url.ok()) << url->href();
    EXPECT_FALSE(url.error().empty());
  }
}

TEST(UrlParse, Components) {
  // 8443 is not the https default, so it has to show up in the origin as well.
  auto url = Url::parse("https://u:p@h.example:8443/a/b?q=1#f");
  ASSERT_TRUE(url.ok());
  EXPECT_EQ(url->username(), "u");
  EXPECT_EQ(url->password(), "p");
  EXPECT_EQ(url->pathname(), "/a/b");
  EXPECT_EQ(url->search(), "?q=1");
  EXPECT_EQ(url->query(), "q=1");
  EXPECT_EQ(url->hash(), "#f");
  EXPECT_EQ(url->fragment(), "f");
  EXPECT_TRUE(url->is_special());
  EXPECT_FALSE(url->has_opaque_path());
  const Origin origin = url->origin();
  EXPECT_FALSE(origin.opaque);
  EXPECT_EQ(origin.scheme, "https");
  EXPECT_EQ(origin.host, "h.example");
  EXPECT_EQ(origin.port, 8443);

  // Empty query and fragment are present but give "" through search and hash.
  auto empty = Url::parse("https://h.example/?#");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->query(), "");
  EXPECT_EQ(empty->search(), "");
  EXPECT_EQ(empty->fragment(), "");
  EXPECT_EQ(empty->hash(), "");
  // Without "?" and "#" the two accessors give nullopt, which sets this address apart from the one
  // above; search() and hash() cannot show that difference.
  auto none = Url::parse("https://h.example/");
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none->query(), std::nullopt);
  EXPECT_EQ(none->fragment(), std::nullopt);

  // No slash follows the colon, so the path is one opaque string; it still ends at the "?".
  auto opaque = Url::parse("mailto:a@b.example?subject=x");
  ASSERT_TRUE(opaque.ok());
  EXPECT_TRUE(opaque->has_opaque_path());
  EXPECT_FALSE(opaque->is_special());
  EXPECT_EQ(opaque->pathname(), "a@b.example");
  EXPECT_EQ(opaque->host(), std::nullopt);
}

TEST(UrlParse, RefusesOverlongInputAndKeepsLongValidInput) {
  const std::string path(1 << 19, 'a');
  auto long_ok = Url::parse("https://h.example/" + path);
  ASSERT_TRUE(long_ok.ok());
  // The extra byte is the leading "/", giving 524288 + 1.
  EXPECT_EQ(long_ok->pathname().size(), path.size() + 1);

  // 2 MiB of path against the 512 KiB accepted above, so the test places the limit only somewhere
  // between the two.
  const std::string huge(2u << 20, 'a');
  EXPECT_FALSE(Url::parse("https://h.example/" + huge).ok());
}

TEST(HostParser, Forms) {
  struct HostCase {
    // Passed with the flag below straight to parse_host, with no URL around it.
    const char* input;
    bool opaque;
    const char* want;  // nullptr: refused
  };
  // Numeric forms end as dotted decimal: octal 0300 is 3*64 = 192 and 0250 is 2*64 + 5*8 = 168,
  // and 3232235521 is 192*2^24 + 168*2^16 + 1. In IPv6 the longest run of zeros is the one
  // shortened, so the three zeros before the 3 become "::" and the two after the 1 stay. An opaque
  // host keeps its case and its existing escapes, and only the non-ASCII bytes are encoded.
  const HostCase cases[] = {
      {"EXAMPLE.com", false, "example.com"},
      {"[0:0:0:0:0:0:0:1]", false, "[::1]"},
      {"[1:0:0:2:0:0:0:3]", false, "[1:0:0:2::3]"},
      {"[::ffff:192.168.0.1]", false, "[::ffff:c0a8:1]"},
      {"0300.0250.0.1", false, "192.168.0.1"},
      {"3232235521", false, "192.168.0.1"},
      {"1.2.3.4.5", false, nullptr},
      {"a%41.example", false, "aa.example"},
      {"a^b", false, nullptr},
      {"A b", true, nullptr},
      {"A%20b\xC3\xA9", true, "A%20b%C3%A9"},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.input);
    auto host = parse_host(c.input, c.opaque);
    if (c.want == nullptr) {
      EXPECT_FALSE(host.ok()) << *host;
    } else {
      ASSERT_TRUE(host.ok()) << host.error();
      EXPECT_EQ(*host, c.want);
    }
  }
}

TEST(DomainToAscii, StrictAddsDnsRules) {
  EXPECT_EQ(*domain_to_ascii("a_b.example"), "a_b.example");
  EXPECT_FALSE(domain_to_ascii("a_b.example", true).ok());
  EXPECT_EQ(*domain_to_ascii("Example.COM", true), "example.com");
  // The sharp s is kept and encoded rather than turned into "ss", which is the non-transitional
  // UTS 46 result.
  EXPECT_EQ(*domain_to_ascii("faß.example", true), "xn--fa-hia.example");
  // A DNS label holds at most 63 octets, so 64 is the shortest that strict mode has to refuse.
  EXPECT_FALSE(domain_to_ascii(std::string(64, 'a') + ".example", true).ok());
  EXPECT_TRUE(domain_to_ascii(std::string(64, 'a') + ".example").ok());
  EXPECT_FALSE(domain_to_ascii("").ok());
}

}  // namespace
}  // namespace platform::url
