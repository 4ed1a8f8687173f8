// The window shell's global script API bundle: window.__VEMSO_SHELL__ (core.invoke,
// event.listen) and the internal window.__VEMSO_SHELL_IPC__.
#pragma once

#include <string_view>

namespace window_shell {

// The bundle's text. The window shell replaces kInvokeKeyPlaceholder with the process's key
// when it injects the bundle; the key is never exposed as a page global.
std::string_view global_api_script();

inline constexpr std::string_view kInvokeKeyPlaceholder = "__SHELL_INVOKE_KEY__";

// The URI scheme of the command channel and the one of local content.
inline constexpr std::string_view kIpcScheme = "shell-ipc";
inline constexpr std::string_view kLocalScheme = "shell";
inline constexpr std::string_view kLocalHost = "localhost";

}  // namespace window_shell
