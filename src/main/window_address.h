// The main window's first page, from the window address.
#pragma once

#include <string>

#include "platform/base/result.h"
#include "window_shell/window.h"

namespace vemso::shell {

// A web address when the window address begins with the four bytes "http" (it must then
// parse), else the local page "index.html" of the embedded assets.
platform::Result<window_shell::FirstPage> first_page_for(const std::string& window_address);

}  // namespace vemso::shell
