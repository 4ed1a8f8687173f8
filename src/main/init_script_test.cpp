/*
 * Pins the exact text made by the quoting function and the two script builders, and the language
 * code read from the environment. The expected literals are C++ strings that hold script strings,
 * so their escapes are doubled: "\\t" here is the two characters \t in the script.
 */
#include "src/main/init_script.h"

#include <gtest/gtest.h>

#include "src/main/test_env.h"

namespace vemso::shell {
namespace {

TEST(QuoteScriptString, EscapesWhatMustNotStandInALiteral) {
  // The explicit length in the "a\0b" row carries the NUL into the string; built from a bare
  // pointer it would end after "a". The last row shows that an apostrophe and Persian letters stay
  // raw.
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"https://a.example/app?x=1", "\"https://a.example/app?x=1\""},
      {"q\"b\\", "\"q\\\"b\\\\\""},
      {std::string("a\0b", 3), "\"a\\0b\""},
      {"\t\r\n", "\"\\t\\r\\n\""},
      {"\u00a0", "\"\\u{a0}\""},
      {"\u2028\u2029", "\"\\u{2028}\\u{2029}\""},
      {"e\u0301", "\"e\\u{301}\""},        // a Grapheme_Extend mark
      {"\u200d", "\"\\u{200d}\""},         // Cf
      {"\x7f\x01", "\"\\u{7f}\\u{1}\""},   // Cc
      {"\ue000", "\"\\u{e000}\""},         // Co
      {"\u3000", "\"\\u{3000}\""},         // Zs other than the space
      {"it's \u0641\u0627 ok", "\"it's \u0641\u0627 ok\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(quote_script_string(in), out) << in;
}

TEST(BootLang, TakesTheFirstTwoByteCode) {
  struct Case {
    std::optional<std::string> lc_all, lc_messages, lang;
    std::string expected;
  };
  const std::optional<std::string> unset;
  // "english" is not shortened to "en": a code of any length but two is passed over. With LC_ALL
  // at "C.UTF-8" the answer still comes from LANG, whereas display_title would stop at the C
  // locale.
  const Case cases[] = {
      {unset, unset, "fa_IR.UTF-8", "fa"},
      {"C.UTF-8", unset, "fa_IR.UTF-8", "fa"},
      {unset, unset, "EN_us", "en"},
      {unset, unset, "english", ""},
      {unset, unset, "C", ""},
      {unset, unset, "POSIX", ""},
      {unset, unset, "", ""},
      {unset, unset, " fa_IR", ""},
      {unset, unset, unset, ""},
      {unset, "de_DE", "fa_IR", "de"},
      {unset, unset, "pt-BR", "pt"},
      {unset, unset, "sr@latin", "sr"},
      {std::string("\xff\xfe"), unset, "fa", "fa"},  // not text: skipped
  };
  for (const auto& c : cases) {
    ScopedEnv env;
    env.set("LC_ALL", c.lc_all);
    env.set("LC_MESSAGES", c.lc_messages);
    env.set("LANG", c.lang);
    EXPECT_EQ(boot_lang(), c.expected) << c.lang.value_or("<unset>");
  }
}

TEST(InitScript, SetsTheGlobalsAheadOfTheBridge) {
  // The quote inside the address must come out escaped, or it would end the literal early.
  EXPECT_EQ(main_window_init_script("https://h/x?q=\"", "fa", "/*bridge*/"),
            "window.__VS_PANEL_URL=\"https://h/x?q=\\\"\";\nwindow.__VS_BOOT_LANG=\"fa\";\n/*bridge*/");
  // An empty language still gets its assignment, so the global is an empty string and not
  // undefined.
  EXPECT_EQ(main_window_init_script("https://h/", "", ""),
            "window.__VS_PANEL_URL=\"https://h/\";\nwindow.__VS_BOOT_LANG=\"\";\n");
  // Opened windows get no __VS_BOOT_LANG.
  EXPECT_EQ(opened_window_init_script("https://h/", "B"), "window.__VS_PANEL_URL=\"https://h/\";\nB");
}

}  // namespace
}  // namespace vemso::shell
