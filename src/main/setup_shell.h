// The setup hook: runs once on the main thread when the event loop is ready.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "window_shell/app.h"

namespace vemso::shell {

platform::Status setup_shell(window_shell::App& app, std::string title, std::string start_url);

}  // namespace vemso::shell
