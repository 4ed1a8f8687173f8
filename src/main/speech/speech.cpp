#include "src/main/speech/speech.h"

#include <utility>
#include <vector>

#include "platform/process/process.h"
#include "src/main/speech/speech_arguments.h"

namespace vemso::shell {
namespace {

namespace process = platform::process;

constexpr char kSpeechClient[] = "spd-say";

// The probe's answer; only tts_available touches them, on the main thread.
bool speech_probed = false;
bool speech_available = false;

// Standard input is always inherited; `output` is for standard output and error alike.
process::Command command(std::string program, std::vector<std::string> args, process::Stdio output) {
  process::Command command;
  command.program = std::move(program);
  command.args = std::move(args);
  command.stdout_mode = output;
  command.stderr_mode = output;
  return command;
}

// Waited for, so that the next text does not overlap the old one; its outcome is of no use.
void cancel_speech(const std::string& backend) {
  static_cast<void>(process::run(command(backend, {"-C"}, process::Stdio::Inherit)));
}

}  // namespace

std::optional<std::string> find_speech_backend() {
  const auto status = process::run(command("which", {kSpeechClient}, process::Stdio::Null));
  if (status.ok() && status->success()) return std::string(kSpeechClient);
  return std::nullopt;
}

bool tts_available() {
  if (!speech_probed) {
    speech_available = find_speech_backend().has_value();
    speech_probed = true;
  }
  return speech_available;
}

void tts_stop() {
  if (const auto backend = find_speech_backend()) cancel_speech(*backend);
}

platform::Status tts_speak(std::string_view text, const std::optional<std::string>& lang,
                           std::optional<double> rate) {
  const auto backend = find_speech_backend();
  if (!backend) return platform::err("no tts backend");

  const std::string_view spoken = cut_to_characters(text, kSpokenCharacterLimit);
  if (is_blank(spoken)) return {};

  cancel_speech(*backend);
  return process::start_detached(
      command(*backend, speaking_arguments(spoken, lang, rate.value_or(1.0)), process::Stdio::Null));
}

}  // namespace vemso::shell
