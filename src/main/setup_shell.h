// The setup hook: runs once on the main thread when the event loop is ready.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "window_shell/app.h"

namespace vemso::shell {

// The main window's first page: a web address when the window address begins with "http"
// (it must then parse), else the local page "index.html".
platform::Result<window_shell::FirstPage> first_page_for(const std::string& window_address);

platform::Status setup_shell(window_shell::App& app, std::string title, std::string start_url);

}  // namespace vemso::shell
