#include "src/main/speech/speech_commands.h"

#include "src/main/speech/speech.h"

namespace vemso::shell {

void tts_available_command(window_shell::CommandCall& call) { call.resolve(tts_available()); }

void tts_speak_command(window_shell::CommandCall& call) {
  auto text = call.required_text("text");
  if (!text) return call.reject(text.error());
  auto lang = call.optional_text("lang");
  if (!lang) return call.reject(lang.error());
  auto rate = call.optional_number("rate");
  if (!rate) return call.reject(rate.error());

  const platform::Status spoken = tts_speak(*text, *lang, *rate);
  if (!spoken) return call.reject(spoken.error());
  call.resolve(nullptr);
}

void tts_stop_command(window_shell::CommandCall& call) {
  tts_stop();
  call.resolve(nullptr);
}

}  // namespace vemso::shell
