/*
 * Checks validation, trimming and lower-casing over tables of strings, comparing each row's result
 * with its expected value and printing the input on a mismatch.
 */
#include "platform/text/unicode_text.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

TEST(UnicodeText, Utf8Validity) {
  // The NUL case gives its length, as a std::string built from a bare literal would stop at the
  // NUL.
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {std::string("a\0b", 3), true},
      {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", true},
      {"\xf4\x8f\xbf\xbf", true},   // U+10FFFF
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xc0\xaf", false},          // overlong
      {"\xe0\x80\xaf", false},      // overlong
      {"\xc3", false},              // cut short
      {"\x80", false},              // a lone continuation byte
      {"\xff", false},
      {"a\xc3(", false},
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(is_valid_utf8(bytes), valid) << bytes;
}

TEST(UnicodeText, TrimsUnicodeWhiteSpaceAtBothEnds) {
  // The no-break space literal is split before "42" because a hex escape swallows all the hex
  // digits that follow it.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {" \t\n\v\f\r42\r\n ", "42"},
      {"\xc2\xa0"
       "42\xe3\x80\x80",
       "42"},
      {"\xe2\x80\x80\xe2\x80\x8a\xe2\x80\xa8\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\x9f\xe1\x9a\x80\xc2\x85x", "x"},
      {"4 2", "4 2"},
      {"\xe2\x80\x8bx", "\xe2\x80\x8bx"},  // U+200B is not white space
      {"   ", ""},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(trim_white_space(text), trimmed) << text;
}

TEST(UnicodeText, LowerCasesWithFullMappings) {
  // U+0130 becomes "i" plus U+0307, so that result grows from two bytes to three.
  const std::pair<std::string, std::string> cases[] = {
      {"EN_us", "en_us"}, {"FA", "fa"}, {"İ", "i̇"}, {"ÉTÉ", "été"}, {"", ""}};
  for (const auto& [text, lower] : cases) EXPECT_EQ(to_lower_full(text), lower) << text;
}

}  // namespace
}  // namespace platform::text
