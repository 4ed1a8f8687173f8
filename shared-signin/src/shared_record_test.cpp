#include "shared-signin/src/shared_record.h"

#include <gtest/gtest.h>

#include <limits>

#include "shared-signin/src/clock.h"

namespace vemso::signin {
namespace {

const std::string kToken = "abcdefghij+-./=_";  // 16 bytes of the token characters

std::string object_with(const std::string& members) { return "{" + members + "}"; }
std::string quoted(const std::string& s) { return "\"" + s + "\""; }
std::string base_members(const std::string& v = "1") {
  return "\"v\":" + v + ",\"user_id\":\"a\",\"refresh_token\":" + quoted(kToken);
}

TEST(SharedRecord, TextFormIsCompactInFieldOrder) {
  const SharedRecord record{1, "a", kToken, 0};
  EXPECT_EQ(shared_record_json(record),
            "{\"v\":1,\"user_id\":\"a\",\"refresh_token\":\"abcdefghij+-./=_\",\"updated_at\":0}");
  EXPECT_EQ(shared_record_json({1, "u", kToken, -42}),
            "{\"v\":1,\"user_id\":\"u\",\"refresh_token\":\"abcdefghij+-./=_\",\"updated_at\":-42}");
  EXPECT_TRUE(shared_record_json({1, "u", kToken, std::numeric_limits<int64_t>::max()})
                  .ends_with(",\"updated_at\":9223372036854775807}"));
}

TEST(SharedRecord, TextFormReadsBack) {
  for (const int64_t updated_at : {int64_t{0}, int64_t{-1}, int64_t{1700000000123}, std::numeric_limits<int64_t>::max(),
                                   std::numeric_limits<int64_t>::min()}) {
    const SharedRecord record{1, "User_9-x", std::string(4096, '~'), updated_at};
    EXPECT_EQ(parse_shared_record(shared_record_json(record)), record);
  }
}

TEST(SharedRecord, NewRecordRules) {
  struct Case {
    std::string user_id;
    std::string token;
    bool made;
  };
  const Case cases[] = {
      {"a", std::string(16, '~'), true},
      {std::string(64, 'Z'), kToken, true},
      {std::string(65, 'Z'), kToken, false},
      {"", kToken, false},
      {"a.b", kToken, false},
      {"a b", kToken, false},
      {"a", std::string(15, 'x'), false},
      {"a", std::string(4096, 'x'), true},
      {"a", std::string(4097, 'x'), false},
      {"a", std::string(15, 'x') + " ", false},
      {"a", std::string(15, 'x') + "%", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user_id + " / " + c.token.substr(0, 20));
    const int64_t before = now_ms();
    const auto record = new_shared_record(c.user_id, c.token);
    ASSERT_EQ(record.has_value(), c.made);
    if (!record) continue;
    EXPECT_EQ(record->v, 1);
    EXPECT_EQ(record->user_id, c.user_id);
    EXPECT_EQ(record->refresh_token, c.token);
    EXPECT_GE(record->updated_at, before);
    EXPECT_LE(record->updated_at, now_ms());
  }
}

TEST(SharedRecord, RefreshTokenChars) {
  EXPECT_TRUE(is_refresh_token_chars(""));
  EXPECT_TRUE(is_refresh_token_chars("AZaz09+-./=_~"));
  for (const char c : std::string("%# !\"\\,:;?@*\x7f\x80")) {
    EXPECT_FALSE(is_refresh_token_chars(std::string("ab") + c)) << int(c);
  }
  EXPECT_FALSE(is_refresh_token_chars(std::string("a\0b", 3)));
}

struct ReadCase {
  const char* name;
  std::string text;
  std::optional<int64_t> updated_at;  // nothing: no record
};

TEST(SharedRecord, ReaderCases) {
  const std::string token = quoted(kToken);
  const ReadCase cases[] = {
      {"object without updated_at", object_with(base_members()), 0},
      {"object with updated_at", object_with(base_members() + ",\"updated_at\":5"), 5},
      {"keys in another order", "{\"updated_at\":7,\"refresh_token\":" + token + ",\"user_id\":\"a\",\"v\":1}", 7},
      {"white space around and inside", " \t\r\n{ \"v\" : 1 ,\n\"user_id\":\"a\", \"refresh_token\":" + token + " }\n ", 0},
      {"array of three", "[1,\"a\"," + token + "]", 0},
      {"array of four", "[1,\"a\"," + token + ",5]", 5},
      {"array of two", "[1,\"a\"]", std::nullopt},
      {"array of five", "[1,\"a\"," + token + ",5,6]", std::nullopt},
      {"array with a nested element", "[1,\"a\"," + token + ",[5]]", std::nullopt},
      {"extra key holding an array", object_with(base_members() + ",\"x\":[1,{\"v\":2}]"), 0},
      {"extra key holding an object", object_with("\"x\":{\"v\":2,\"v\":3}," + base_members()), 0},
      {"extra key repeated", object_with("\"x\":1,\"x\":null," + base_members() + ",\"x\":true"), 0},
      {"v twice", object_with(base_members() + ",\"v\":1"), std::nullopt},
      {"updated_at twice", object_with(base_members() + ",\"updated_at\":1,\"updated_at\":1"), std::nullopt},
      {"user_id twice", object_with(base_members() + ",\"user_id\":\"a\""), std::nullopt},
      {"v 2", object_with(base_members("2")), std::nullopt},
      {"v 1.0", object_with(base_members("1.0")), std::nullopt},
      {"v 1e0", object_with(base_members("1e0")), std::nullopt},
      {"v 256", object_with(base_members("256")), std::nullopt},
      {"v -1", object_with(base_members("-1")), std::nullopt},
      {"v as text", object_with(base_members("\"1\"")), std::nullopt},
      {"v missing", "{\"user_id\":\"a\",\"refresh_token\":" + token + "}", std::nullopt},
      {"user_id missing", "{\"v\":1,\"refresh_token\":" + token + "}", std::nullopt},
      {"refresh_token missing", "{\"v\":1,\"user_id\":\"a\"}", std::nullopt},
      {"user_id a number", "{\"v\":1,\"user_id\":5,\"refresh_token\":" + token + "}", std::nullopt},
      {"user_id null", "{\"v\":1,\"user_id\":null,\"refresh_token\":" + token + "}", std::nullopt},
      {"user_id escaped", "{\"v\":1,\"user_id\":\"\\u0041b\",\"refresh_token\":" + token + "}", 0},
      {"user_id of 64", "{\"v\":1,\"user_id\":" + quoted(std::string(64, 'a')) + ",\"refresh_token\":" + token + "}", 0},
      {"user_id of 65", "{\"v\":1,\"user_id\":" + quoted(std::string(65, 'a')) + ",\"refresh_token\":" + token + "}",
       std::nullopt},
      {"user_id empty", "{\"v\":1,\"user_id\":\"\",\"refresh_token\":" + token + "}", std::nullopt},
      {"user_id with a dot", "{\"v\":1,\"user_id\":\"a.b\",\"refresh_token\":" + token + "}", std::nullopt},
      {"token of 15", "[1,\"a\"," + quoted(std::string(15, 'x')) + "]", std::nullopt},
      {"token of 16", "[1,\"a\"," + quoted(std::string(16, 'x')) + "]", 0},
      {"token of 4096", "[1,\"a\"," + quoted(std::string(4096, 'x')) + "]", 0},
      {"token of 4097", "[1,\"a\"," + quoted(std::string(4097, 'x')) + "]", std::nullopt},
      {"token with a blank", "[1,\"a\"," + quoted(std::string(15, 'x') + " ") + "]", std::nullopt},
      {"token with a percent", "[1,\"a\"," + quoted(std::string(15, 'x') + "%") + "]", std::nullopt},
      {"updated_at -1", object_with(base_members() + ",\"updated_at\":-1"), -1},
      {"updated_at largest", object_with(base_members() + ",\"updated_at\":9223372036854775807"),
       std::numeric_limits<int64_t>::max()},
      {"updated_at smallest", object_with(base_members() + ",\"updated_at\":-9223372036854775808"),
       std::numeric_limits<int64_t>::min()},
      {"updated_at too large", object_with(base_members() + ",\"updated_at\":9223372036854775808"), std::nullopt},
      {"updated_at too small", object_with(base_members() + ",\"updated_at\":-9223372036854775809"), std::nullopt},
      {"updated_at with a fraction", object_with(base_members() + ",\"updated_at\":5.0"), std::nullopt},
      {"updated_at null", object_with(base_members() + ",\"updated_at\":null"), std::nullopt},
      {"trailing text", object_with(base_members()) + "x", std::nullopt},
      {"two values", object_with(base_members()) + object_with(base_members()), std::nullopt},
      {"byte-order mark", "\xEF\xBB\xBF" + object_with(base_members()), std::nullopt},
      {"leading zero", object_with(base_members("01")), std::nullopt},
      {"plus sign", object_with(base_members("+1")), std::nullopt},
      {"not JSON", "v=1", std::nullopt},
      {"empty", "", std::nullopt},
      {"a number", "1", std::nullopt},
      {"a string", "\"x\"", std::nullopt},
      {"null", "null", std::nullopt},
      {"unclosed", "{" + base_members(), std::nullopt},
      {"lone surrogate in an extra key", object_with(base_members() + ",\"x\":\"\\ud800\""), std::nullopt},
      {"a page of white space only", std::string(100, ' '), std::nullopt},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto record = parse_shared_record(c.text);
    ASSERT_EQ(record.has_value(), c.updated_at.has_value());
    if (record) {
      EXPECT_EQ(record->updated_at, *c.updated_at);
    }
  }
}

TEST(SharedRecord, ReadFieldsOfArrayForm) {
  const auto record = parse_shared_record("[1,\"u-1\"," + quoted(kToken) + ",-7]");
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, (SharedRecord{1, "u-1", kToken, -7}));
}

TEST(SharedRecord, HostileTextsGiveNoRecord) {
  const std::string deep_arrays = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_FALSE(parse_shared_record(deep_arrays));
  const std::string deep_member = "{\"x\":" + std::string(200000, '[') + std::string(200000, ']') + "," +
                                  base_members() + "}";
  EXPECT_TRUE(parse_shared_record(deep_member));  // a skipped member may be as deep as it likes
  EXPECT_FALSE(parse_shared_record(std::string(200000, '{')));
  EXPECT_FALSE(parse_shared_record("{\"v\":1,\"user_id\":\"a\",\"refresh_token\":\"" + std::string(8 << 20, 'x') + "\"}"));
  EXPECT_FALSE(parse_shared_record(std::string("{\"v\":1,\"user_id\":\"\xff\",\"refresh_token\":") + quoted(kToken) + "}"));
  EXPECT_FALSE(parse_shared_record(std::string("{\"v\":1,\0}", 9)));
}

}  // namespace
}  // namespace vemso::signin
