// Speech output through the desktop's speech dispatcher client, "spd-say".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace vemso::shell {

// The speech client when `which` finds it on the search path, else none.
std::optional<std::string> find_speech_backend();

// Whether there is a speech backend, probed on the first call and fixed for the life of
// the process. Main thread only.
bool tts_available();

// Cancels what is being spoken, when there is a backend.
void tts_stop();

// Speaks the first 400 characters of `text`, cancelling what is being spoken first, and
// returns without waiting for the speech. A blank text starts nothing. `rate` defaults to 1.0.
platform::Status tts_speak(std::string_view text, const std::optional<std::string>& lang,
                           std::optional<double> rate);

}  // namespace vemso::shell
