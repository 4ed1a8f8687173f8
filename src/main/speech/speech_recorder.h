// Test support: a recorder installed as "spd-say" on a private search path, next to the
// system's real `which`, and what it was asked.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vemso::shell::speech_testing {

using Args = std::vector<std::string>;

struct Call {
  std::string out;  // where its standard output pointed
  std::string err;  // where its standard error pointed
  Args args;
};

// Waits until the condition holds; false when it still does not after 20 s.
bool eventually(const std::function<bool()>& condition);

class SpeechRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The search path holds only our directory, with the real `which` and/or the recorder.
  void use_path(bool with_which, bool with_client);
  void install_client();
  void remove_programs();

  // A speaking run holds on until the gate is open, then marks that it finished.
  void open_gate();
  void close_gate();
  bool speech_finished() const;

  // Every call logged so far, in order.
  std::vector<Call> calls() const;
  // The calls once `count` have been logged (the speaking run logs after tts_speak returns).
  std::vector<Call> calls_once(std::size_t count) const;
  void clear_calls();

  // Where our own standard output points: an inherited stream points there too.
  static std::string own_stdout();

 private:
  std::string saved_path_;
  std::filesystem::path which_;
  std::filesystem::path dir_;
};

}  // namespace vemso::shell::speech_testing
