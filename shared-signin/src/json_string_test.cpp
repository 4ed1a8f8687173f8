#include "shared-signin/src/json_string.h"

#include <gtest/gtest.h>

namespace vemso::signin {
namespace {

std::string as_json(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

TEST(JsonString, EscapesExactlyTheListedBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"plain/text~", "\"plain/text~\""},
      {"\"\\", "\"\\\"\\\\\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::string("\0\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
      {"\x0b\x1b", "\"\\u000b\\u001b\""},
      {"\x7f \xc3\xa9 \xff", "\"\x7f \xc3\xa9 \xff\""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(as_json(text), expected);
}

}  // namespace
}  // namespace vemso::signin
