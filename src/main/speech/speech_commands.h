// The page commands tts_available, tts_speak and tts_stop.
#pragma once

#include "window_shell/command.h"

namespace vemso::shell {

// Replies true or false.
void tts_available_command(window_shell::CommandCall& call);
// Reads text, lang and rate; replies null or an error text.
void tts_speak_command(window_shell::CommandCall& call);
// Ignores any arguments; always replies null.
void tts_stop_command(window_shell::CommandCall& call);

}  // namespace vemso::shell
