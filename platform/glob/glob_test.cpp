#include "platform/glob/glob.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace platform::glob {
namespace {

struct MatchCase {
  std::string_view pattern;
  std::string_view label;
  bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.pattern << " vs " << c.label; }

class GlobMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(GlobMatch, CoversTheWholeLabel) {
  const MatchCase& c = GetParam();
  auto pattern = Pattern::compile(c.pattern);
  ASSERT_TRUE(pattern.ok()) << pattern.error();
  EXPECT_EQ(pattern->matches(c.label), c.matches) << c.pattern << " vs " << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlobMatch,
    ::testing::Values(
        // Literal text, whole label, case-sensitive.
        MatchCase{"main", "main", true}, MatchCase{"main", "Main", false},
        MatchCase{"main", "mainx", false}, MatchCase{"main", "xmain", false},
        MatchCase{"main", "mai", false}, MatchCase{"main", "", false},
        MatchCase{"", "", true}, MatchCase{"", "a", false},
        // "*": any run, the empty one included, anywhere in the pattern.
        MatchCase{"team-battle-*", "team-battle-", true},
        MatchCase{"team-battle-*", "team-battle-7", true},
        MatchCase{"team-battle-*", "team-battle", false},
        MatchCase{"team-battle-*", "Team-battle-1", false},
        MatchCase{"private-*", "private-x", true}, MatchCase{"private-*", "xprivate-", false},
        MatchCase{"*", "", true}, MatchCase{"**", "abc", true},
        MatchCase{"*-end", "a-b-end", true}, MatchCase{"*-end", "a-end-x", false},
        MatchCase{"a*b*c", "aXbYbZc", true}, MatchCase{"a*b*c", "aXbYcZ", false},
        MatchCase{"*aab", "aaaab", true},
        // "?": exactly one character, a multi-byte one too.
        MatchCase{"w?n", "win", true}, MatchCase{"w?n", "wn", false},
        MatchCase{"w?n", "wiin", false}, MatchCase{"?", "\xC3\xA9", true},
        MatchCase{"??", "\xC3\xA9", false},
        // Classes, ranges and negation.
        MatchCase{"[abc]x", "bx", true}, MatchCase{"[abc]x", "dx", false},
        MatchCase{"tab-[0-9]", "tab-5", true}, MatchCase{"tab-[0-9]", "tab-a", false},
        MatchCase{"[a-cx-z]", "y", true}, MatchCase{"[a-cx-z]", "m", false},
        MatchCase{"[!0-9]", "a", true}, MatchCase{"[!0-9]", "5", false},
        MatchCase{"[!0-9]", "", false}, MatchCase{"[]a]", "]", true},
        MatchCase{"[!]a]", "]", false}, MatchCase{"[!]a]", "b", true},
        MatchCase{"[a-]", "-", true}, MatchCase{"[-a]", "-", true},
        MatchCase{"[*?]", "?", true}, MatchCase{"[*?]", "x", false},
        MatchCase{"[\xC3\xA0-\xC3\xBF]", "\xC3\xA9", true},
        MatchCase{"[A-Z]", "a", false},
        // A stray byte is a character of its own.
        MatchCase{"?", "\xFF", true}, MatchCase{"a", "\xFF", false}));

TEST(GlobCompile, RejectsMalformedClassesAndKeepsItsText) {
  for (std::string_view bad : {"[", "[abc", "main-[0-9", "[!", "[]", "[!]", "[z-a]"}) {
    auto pattern = Pattern::compile(bad);
    EXPECT_FALSE(pattern.ok()) << bad;
  }
  auto pattern = Pattern::compile("team-battle-*");
  ASSERT_TRUE(pattern.ok());
  EXPECT_EQ(pattern->text(), "team-battle-*");
}

}  // namespace
}  // namespace platform::glob
