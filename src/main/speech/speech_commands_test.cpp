// The speech commands' argument reading and replies, against the recorder.
#include "src/main/speech/speech_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "src/main/speech/speech_recorder.h"

namespace vemso::shell {
namespace {

using nlohmann::json;
using speech_testing::Args;
using SpeechCommandsTest = speech_testing::SpeechRecorderTest;

struct Answer {
  int settled = 0;
  bool ok = false;
  std::string body;  // JSON text, or the error text
};

class RecordingSink : public window_shell::Resolver::Sink {
 public:
  RecordingSink(std::string command, std::shared_ptr<Answer> answer)
      : command_(std::move(command)), answer_(std::move(answer)) {}
  const std::string& command() const override { return command_; }
  void settle(bool ok, std::string body) override {
    ++answer_->settled;
    answer_->ok = ok;
    answer_->body = std::move(body);
  }

 private:
  std::string command_;
  std::shared_ptr<Answer> answer_;
};

using Body = void (*)(window_shell::CommandCall&);

// Runs the body on one call; the call is gone afterwards, so an unanswered call shows too.
Answer call(Body body, const std::string& name, std::optional<json> args) {
  auto answer = std::make_shared<Answer>();
  {
    window_shell::CommandCall command(name, std::move(args), "main", "main",
                                      window_shell::CallerOrigin::remote("https://page.test"),
                                      window_shell::Resolver(std::make_shared<RecordingSink>(name, answer)));
    body(command);
  }
  return *answer;
}

TEST_F(SpeechCommandsTest, SpeakArgumentErrorsNameTheFirstBadKeyAndRunNothing) {
  struct Case {
    const char* name;
    std::optional<json> args;
    const char* key;
  };
  const Case cases[] = {
      {"no text", json::object(), "text"},
      {"text a number", json{{"text", 5}}, "text"},
      {"text null", json{{"text", nullptr}}, "text"},
      {"lang a number", json{{"text", "hi"}, {"lang", 5}}, "lang"},
      {"rate a string", json{{"text", "hi"}, {"rate", "1.5"}}, "rate"},
      {"text before rate", json{{"text", 5}, {"rate", "x"}}, "text"},
      {"arguments not an object", json::array({"hi"}), "text"},
      {"raw body", std::nullopt, "text"},
  };
  use_path(true, true);
  for (const auto& c : cases) {
    const Answer answer = call(tts_speak_command, "tts_speak", c.args);
    EXPECT_EQ(answer.settled, 1) << c.name;
    EXPECT_FALSE(answer.ok) << c.name;
    EXPECT_TRUE(answer.body.starts_with(window_shell::argument_error_text("tts_speak", c.key, "")))
        << c.name << ": " << answer.body;
  }
  EXPECT_TRUE(calls().empty());
}

TEST_F(SpeechCommandsTest, SpeakReadsItsArgumentsAndRepliesNull) {
  struct Case {
    const char* name;
    json args;
    Args spoken;
  };
  const Case cases[] = {
      {"null optionals take defaults", {{"text", "hi"}, {"lang", nullptr}, {"rate", nullptr}}, {"-r", "0", "--", "hi"}},
      {"all given, extra key ignored",
       {{"text", "hi"}, {"lang", "fa-IR"}, {"rate", 1.5}, {"voice", 3}},
       {"-r", "50", "-l", "fa", "--", "hi"}},
      {"integer rate", {{"text", "hi"}, {"rate", 2}}, {"-r", "100", "--", "hi"}},
  };
  use_path(true, true);
  for (const auto& c : cases) {
    clear_calls();
    const Answer answer = call(tts_speak_command, "tts_speak", c.args);
    EXPECT_EQ(answer.settled, 1) << c.name;
    EXPECT_TRUE(answer.ok) << c.name << ": " << answer.body;
    EXPECT_EQ(answer.body, "null") << c.name;
    const auto seen = calls_once(2);
    ASSERT_EQ(seen.size(), 2u) << c.name;
    EXPECT_EQ(seen[1].args, c.spoken) << c.name;
  }
}

TEST_F(SpeechCommandsTest, SpeakWithoutBackendRejects) {
  use_path(true, false);
  const Answer answer = call(tts_speak_command, "tts_speak", json{{"text", ""}});
  EXPECT_EQ(answer.settled, 1);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.body, "no tts backend");
}

TEST_F(SpeechCommandsTest, StopIgnoresItsArgumentsAndRepliesNull) {
  const std::optional<json> cases[] = {json::object(), json{{"text", 5}}, std::nullopt};
  use_path(true, true);
  for (const auto& args : cases) {
    clear_calls();
    const Answer answer = call(tts_stop_command, "tts_stop", args);
    EXPECT_EQ(answer.settled, 1);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.body, "null");
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].args, Args{"-C"});
  }
}

TEST_F(SpeechCommandsTest, AvailableRepliesABoolean) {
  use_path(true, true);
  const Answer answer = call(tts_available_command, "tts_available", json::object());
  EXPECT_EQ(answer.settled, 1);
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.body, "true");
}

}  // namespace
}  // namespace vemso::shell
