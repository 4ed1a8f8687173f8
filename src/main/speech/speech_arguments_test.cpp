#include "src/main/speech/speech_arguments.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vemso::shell {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(RateNumber, FollowsTheSinglePrecisionTable) {
  struct Case {
    double rate;
    int number;
  };
  const Case cases[] = {
      {0.0, -90},     {0.05, -90},  {0.1, -90},     {-3.0, -90},  {-1e300, -90},
      {0.5, -50},     {0.995, 0},   {1.0, 0},       {1.005, 0},   {1.015, 1},
      {1.5, 50},      {1.999, 100}, {2.0, 100},     {2.5, 100},   {1e300, 100},
      {std::numeric_limits<double>::infinity(), 100}, {std::numeric_limits<double>::denorm_min(), -90},
      {0.125, -88},   {1.125, 13},  {0.875, -13},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rate_number(c.rate), c.number) << "rate " << c.rate;
  }
}

TEST(CutToCharacters, CountsScalarValuesNotBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::string kept;
  };
  const std::string persian = repeat("\u0628", 400);  // two bytes each
  const std::string emoji = repeat("\U0001F600", 400);  // four bytes each
  const Case cases[] = {
      {"short text whole", "hello", "hello"},
      {"empty", "", ""},
      {"401 ASCII drops the last", repeat("a", 400) + "b", repeat("a", 400)},
      {"400 Persian letters whole", persian, persian},
      {"401 Persian letters", persian + "\u067E", persian},
      {"four-byte characters", emoji + "x", emoji},
      {"three-byte character at the limit", repeat("a", 399) + "\u20AC\u20AC", repeat("a", 399) + "\u20AC"},
      {"ill-formed bytes count one each", repeat("\xFF", 401), repeat("\xFF", 400)},
      {"truncated sequence at the end", repeat("a", 399) + "\xE2\x82", repeat("a", 399) + "\xE2"},
      {"surrogate encoding is three bytes", repeat("a", 398) + "\xED\xA0\x80", repeat("a", 398) + "\xED\xA0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cut_to_characters(c.text, kSpokenCharacterLimit), c.kept) << c.name;
  }
}

TEST(IsBlank, KnowsUnicodeWhiteSpace) {
  struct Case {
    const char* text;
    bool blank;
  };
  const Case cases[] = {
      {"", true},
      {" \t\n\r\v\f", true},
      {"\u00A0\u1680\u2000\u200A\u2028\u2029\u202F\u205F\u3000\u0085", true},
      {" a ", false},
      {"\u200B", false},  // zero-width space is not white space
      {"\u0628", false},
      {"\xFF", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_blank(c.text), c.blank) << '"' << c.text << '"';
  }
}

TEST(LanguagePart, TakesTheTextBeforeTheFirstSeparator) {
  struct Case {
    const char* lang;
    const char* part;
  };
  const Case cases[] = {
      {"fa-IR", "fa"}, {"en_US", "en"}, {"de", "de"},       {"", ""},
      {"-IR", ""},     {"EN_us", "EN"}, {"zh_Hant-TW", "zh"}, {"sr-Latn_RS", "sr"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(language_part(c.lang), c.part) << c.lang;
  }
}

}  // namespace
}  // namespace vemso::shell
