#include "window_shell/command.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace window_shell {
namespace {

struct Settled {
  bool ok;
  std::string body;
};

class RecordingSink final : public Resolver::Sink {
 public:
  explicit RecordingSink(std::vector<Settled>& log) : log_(log) {}
  const std::string& command() const override { return command_; }
  void settle(bool ok, std::string body) override { log_.push_back({ok, std::move(body)}); }

 private:
  std::vector<Settled>& log_;
  std::string command_ = "cmd";
};

CommandCall call_with(std::optional<nlohmann::json> args, std::vector<Settled>& log) {
  return CommandCall("cmd", std::move(args), "main", "main", CallerOrigin::local("shell://localhost"),
                     Resolver(std::make_shared<RecordingSink>(log)));
}

nlohmann::json parse(const char* text) { return nlohmann::json::parse(text); }

TEST(CommandArguments, TextArguments) {
  std::vector<Settled> log;
  auto call = call_with(parse(R"({"a":"x","n":null,"i":1,"extra":[1]})"), log);
  EXPECT_EQ(*call.required_text("a"), "x");
  EXPECT_EQ(call.optional_text("a")->value(), "x");
  EXPECT_FALSE(call.optional_text("n")->has_value());        // null is none
  EXPECT_FALSE(call.optional_text("absent")->has_value());   // absent is none
  const auto missing = call.required_text("absent");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("`absent`"), std::string::npos);
  EXPECT_NE(missing.error().find("cmd"), std::string::npos);
  EXPECT_FALSE(call.required_text("n").ok());  // a required argument may not be null
  EXPECT_FALSE(call.required_text("i").ok());
  EXPECT_FALSE(call.optional_text("i").ok());
}

TEST(CommandArguments, NumbersAndUnsigned) {
  std::vector<Settled> log;
  auto call = call_with(parse(R"({"int":3,"float":320.5,"neg":-1,"big":18446744073709551615,
                                  "over":18446744073709551616,"exp":1e3,"text":"1.5","zero":0})"),
                        log);
  EXPECT_EQ(call.optional_number("int")->value(), 3.0);
  EXPECT_EQ(call.optional_number("float")->value(), 320.5);
  EXPECT_FALSE(call.optional_number("text").ok());
  EXPECT_EQ(call.optional_unsigned("zero")->value(), 0u);
  EXPECT_EQ(call.optional_unsigned("big")->value(), 18446744073709551615u);
  for (const char* key : {"neg", "float", "over", "exp", "text"}) {
    EXPECT_FALSE(call.optional_unsigned(key).ok()) << key;
  }
  EXPECT_FALSE(call.optional_unsigned("absent")->has_value());
}

TEST(CommandArguments, RawBodiesAndNonObjects) {
  std::vector<Settled> log;
  auto raw = call_with(std::nullopt, log);
  EXPECT_FALSE(raw.required_text("a").ok());
  EXPECT_FALSE(raw.optional_text("a").ok());  // a raw body is an error even for optional keys
  EXPECT_FALSE(raw.optional_number("a").ok());
  auto array = call_with(parse("[1,2]"), log);  // not an object: every key is absent
  EXPECT_FALSE(array.required_text("a").ok());
  EXPECT_FALSE(array.optional_text("a")->has_value());
}

TEST(Resolver, AnswersExactlyOnce) {
  std::vector<Settled> log;
  {
    auto call = call_with(parse("{}"), log);
    call.resolve({{"b", 1}, {"a", "\xff"}});
    call.reject("late");
    call.resolve(nullptr);
  }
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].ok);
  EXPECT_EQ(log[0].body, "{\"a\":\"\xef\xbf\xbd\",\"b\":1}");  // keys in byte order, bad bytes replaced
}

TEST(Resolver, ADroppedCallIsRejectedWithATextNamingTheCommand) {
  std::vector<Settled> log;
  {
    auto call = call_with(parse("{}"), log);
    CommandCall moved = std::move(call);  // the moved-from call owes nothing
  }
  ASSERT_EQ(log.size(), 1u);
  EXPECT_FALSE(log[0].ok);
  EXPECT_NE(log[0].body.find("cmd"), std::string::npos);
}

}  // namespace
}  // namespace window_shell
