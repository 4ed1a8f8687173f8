/*
 * Checks the tag rule on its own, then the title choice through environment variables. The title
 * cases form a table; each row sets all four variables through its own ScopedEnv, made inside the
 * loop so that its lifetime ends with the row.
 */
#include "src/main/display_title.h"

#include <gtest/gtest.h>

#include "src/main/test_env.h"

namespace vemso::shell {
namespace {

TEST(PersianLocale, TagTest) {
  for (const char* yes : {"fa", "fas", "per", "pes", "prs", "pes_IR", "PER", "fa@latin", "  FA  ", "fa-IR", "fa.UTF-8",
                          "Fa_IR.UTF-8"}) {
    EXPECT_TRUE(is_persian_locale(yes)) << yes;
  }
  // "farsi" and "fa1" show that the whole language part is compared, not a prefix of it.
  for (const char* no : {"", "  ", "farsi", "persian", "f", "fa1", "en_US", "C", "_fa", "ar"}) {
    EXPECT_FALSE(is_persian_locale(no)) << no;
  }
}

// An absent value stands for an unset variable, as distinct from "" or " ", which is set but
// blank. Both must lead to the same result.
struct TitleCase {
  std::optional<std::string> lc_all, lc_messages, lang, language;
  bool persian;
};

TEST(DisplayTitle, FollowsTheLocale) {
  const std::optional<std::string> unset;
  // The second row passes over the empty LC_ALL and takes LC_MESSAGES ahead of LANG. In ":fa" the
  // empty first piece is skipped, so "fa" becomes the tag.
  const TitleCase cases[] = {
      {unset, unset, "fa_IR.UTF-8", unset, true},
      {"", "fa_IR", "en_US.UTF-8", unset, true},
      {unset, unset, "fa_IR.UTF-8", "en_US:fa", false},
      {unset, unset, "en_US.UTF-8", ":fa", true},
      {unset, unset, "en_US.UTF-8", " : fa:en", true},
      {unset, unset, "C.UTF-8", "fa", false},
      {unset, unset, "C", "fa", false},
      {unset, unset, "POSIX", "fa", false},
      {unset, unset, unset, "fa", false},
      {unset, unset, "  FA  ", unset, true},
      {" ", unset, "fa", unset, true},
      {"en_US.UTF-8", unset, "fa_IR", unset, false},
      {unset, unset, "en_US.UTF-8", "  ", false},
      {unset, unset, "c.utf8", "fa", true},  // the C test is case-sensitive
      {unset, unset, std::string("fa\xff"), unset, false},  // not text: counts as unset
  };
  for (const auto& c : cases) {
    ScopedEnv env;
    env.set("LC_ALL", c.lc_all);
    env.set("LC_MESSAGES", c.lc_messages);
    env.set("LANG", c.lang);
    env.set("LANGUAGE", c.language);
    EXPECT_EQ(display_title(), c.persian ? kPersianTitle : kEnglishTitle)
        << "LC_ALL=" << c.lc_all.value_or("<unset>") << " LC_MESSAGES=" << c.lc_messages.value_or("<unset>")
        << " LANG=" << c.lang.value_or("<unset>") << " LANGUAGE=" << c.language.value_or("<unset>");
  }
}

}  // namespace
}  // namespace vemso::shell
