// The initialisation scripts that set the page globals ahead of the bridge script.
#pragma once

#include <string>
#include <string_view>

namespace vemso::shell {

// A double-quoted script string literal of `text`.
std::string quote_script_string(std::string_view text);

// The two-byte language code of the first of LC_ALL, LC_MESSAGES, LANG that gives one, or "".
std::string boot_lang();

// The main window's script: __VS_PANEL_URL, __VS_BOOT_LANG, then the bridge script.
std::string main_window_init_script(std::string_view start_url, std::string_view lang, std::string_view bridge);

// A window opened by the page: __VS_PANEL_URL, then the bridge script.
std::string opened_window_init_script(std::string_view panel_url, std::string_view bridge);

}  // namespace vemso::shell
