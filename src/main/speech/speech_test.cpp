// Runs the speech core against a recorder installed as "spd-say".
#include "src/main/speech/speech.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/process/process.h"
#include "src/main/speech/speech_recorder.h"

namespace vemso::shell {
namespace {

using speech_testing::Args;
using speech_testing::eventually;
using SpeechTest = speech_testing::SpeechRecorderTest;

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(SpeechTest, FindsTheBackendOnlyWhenWhichFindsTheClient) {
  struct Case {
    const char* name;
    bool with_which;
    bool with_client;
    bool found;
  };
  const Case cases[] = {
      {"which and client", true, true, true},
      {"which without client", true, false, false},
      {"client without which", false, true, false},
      {"neither", false, false, false},
  };
  for (const auto& c : cases) {
    remove_programs();
    use_path(c.with_which, c.with_client);
    const auto backend = find_speech_backend();
    EXPECT_EQ(backend.has_value(), c.found) << c.name;
    EXPECT_EQ(backend.value_or(""), c.found ? "spd-say" : "") << c.name;
  }
}

TEST_F(SpeechTest, SpeaksWithTheExactArgumentsAfterCancelling) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> lang;
    std::optional<double> rate;
    Args args;
  };
  const std::string persian = repeat("\u0628", 400);
  const Case cases[] = {
      {"rate 0", "hi", std::nullopt, 0.0, {"-r", "-90", "--", "hi"}},
      {"rate 0.995", "hi", std::nullopt, 0.995, {"-r", "0", "--", "hi"}},
      {"rate 1.005", "hi", std::nullopt, 1.005, {"-r", "0", "--", "hi"}},
      {"rate 1.015", "hi", std::nullopt, 1.015, {"-r", "1", "--", "hi"}},
      {"rate 1.999", "hi", std::nullopt, 1.999, {"-r", "100", "--", "hi"}},
      {"rate 1e300", "hi", std::nullopt, 1e300, {"-r", "100", "--", "hi"}},
      {"rate absent", "hi", std::nullopt, std::nullopt, {"-r", "0", "--", "hi"}},
      {"lang fa-IR", "hi", "fa-IR", std::nullopt, {"-r", "0", "-l", "fa", "--", "hi"}},
      {"lang en_US", "hi", "en_US", std::nullopt, {"-r", "0", "-l", "en", "--", "hi"}},
      {"lang empty", "hi", "", std::nullopt, {"-r", "0", "-l", "", "--", "hi"}},
      {"401 characters", repeat("a", 400) + "b", std::nullopt, std::nullopt, {"-r", "0", "--", repeat("a", 400)}},
      {"400 Persian letters", persian, "fa", 1.5, {"-r", "50", "-l", "fa", "--", persian}},
      {"leading dash", "-C now", std::nullopt, std::nullopt, {"-r", "0", "--", "-C now"}},
      {"blanks kept", "  two words \n", std::nullopt, std::nullopt, {"-r", "0", "--", "  two words \n"}},
  };
  use_path(true, true);
  for (const auto& c : cases) {
    clear_calls();
    const platform::Status spoken = tts_speak(c.text, c.lang, c.rate);
    ASSERT_TRUE(spoken.ok()) << c.name << ": " << spoken.error();
    const auto seen = calls_once(2);
    ASSERT_EQ(seen.size(), 2u) << c.name;
    EXPECT_EQ(seen[0].args, Args{"-C"}) << c.name;
    EXPECT_EQ(seen[1].args, c.args) << c.name;
  }
}

TEST_F(SpeechTest, CancelRunInheritsOurStreamsWhileTheSpeakingRunGetsTheNullDevice) {
  use_path(true, true);
  ASSERT_TRUE(tts_speak("hello", std::nullopt, std::nullopt).ok());
  const auto seen = calls_once(2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].out, own_stdout());
  EXPECT_EQ(seen[1].out, "/dev/null");
  EXPECT_EQ(seen[1].err, "/dev/null");
}

TEST_F(SpeechTest, SpeakingRunIsNotWaitedFor) {
  use_path(true, true);
  close_gate();
  ASSERT_TRUE(tts_speak("hello", std::nullopt, std::nullopt).ok());
  // Back from tts_speak while the recorder is still held at its gate.
  EXPECT_EQ(calls_once(2).size(), 2u);
  EXPECT_FALSE(speech_finished());
  open_gate();
  EXPECT_TRUE(eventually([&] { return speech_finished(); }));
}

TEST_F(SpeechTest, BlankTextStartsNothing) {
  const std::string cases[] = {"", "   ", "\t\r\n", "\u00A0\u3000", repeat(" ", 400) + "late words"};
  use_path(true, true);
  for (const auto& text : cases) {
    EXPECT_TRUE(tts_speak(text, "fa-IR", 1.0).ok());
    // The speaking run comes only after the waited-for cancel run, so an empty log now
    // means nothing was started.
    EXPECT_TRUE(calls().empty()) << '"' << text << '"';
  }
}

TEST_F(SpeechTest, WithoutBackendSpeakAnswersAndStopRunsNothing) {
  struct Case {
    const char* name;
    bool with_which;
    bool with_client;
  };
  const Case setups[] = {{"no client", true, false}, {"client but no which", false, true}};
  for (const auto& setup : setups) {
    remove_programs();
    use_path(setup.with_which, setup.with_client);
    for (const char* text : {"hello", ""}) {
      const platform::Status spoken = tts_speak(text, std::nullopt, std::nullopt);
      ASSERT_FALSE(spoken.ok()) << setup.name;
      EXPECT_EQ(spoken.error(), "no tts backend") << setup.name;
    }
    tts_stop();
    EXPECT_TRUE(calls().empty()) << setup.name;
  }
}

TEST_F(SpeechTest, StopCancelsWithInheritedStreams) {
  use_path(true, true);
  tts_stop();
  const auto seen = calls();  // waited for, so already logged
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].args, Args{"-C"});
  EXPECT_EQ(seen[0].out, own_stdout());
}

TEST_F(SpeechTest, NulAnswersTheRunnersErrorAfterTheCancelRun) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> lang;
  };
  const Case cases[] = {
      {"in the text", std::string("a\0b", 3), std::nullopt},
      {"in the language part", "hello", std::string("f\0a-IR", 6)},
  };
  platform::process::Command with_nul;
  with_nul.program = "spd-say";
  with_nul.args = {std::string(1, '\0')};
  const auto runner_error = platform::process::start_detached(with_nul);
  ASSERT_FALSE(runner_error.ok());
  use_path(true, true);
  for (const auto& c : cases) {
    clear_calls();
    const platform::Status spoken = tts_speak(c.text, c.lang, std::nullopt);
    ASSERT_FALSE(spoken.ok()) << c.name;
    EXPECT_EQ(spoken.error(), runner_error.error()) << c.name;
    const auto seen = calls();
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_EQ(seen[0].args, Args{"-C"}) << c.name;
  }
}

// The only test that asks tts_available: its answer is process-wide.
TEST_F(SpeechTest, AvailabilityIsFixedForTheLifeOfTheProcess) {
  use_path(true, false);
  EXPECT_FALSE(tts_available());
  install_client();
  ASSERT_TRUE(find_speech_backend().has_value());
  EXPECT_FALSE(tts_available());
}

}  // namespace
}  // namespace vemso::shell
